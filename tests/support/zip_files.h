// ZIP archives made in memory: through libzip as any packer writes them, or byte by byte with headers that
// may lie, as hostile archives do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bytes.h"

// An archive of (name, bytes) entries, deflated (or packed by another of libzip's methods).
Bytes make_zip(const std::vector<std::pair<std::string, Bytes>>& entries, int method = 8);

// An archive entry as it is stored: its packing (0 stored, 8 deflated, 12 bzip2), the CRC and size of
// what it unpacks to, and the packed bytes. The sizes in the headers may be set to lie.
struct RawZipEntry {
    std::string name;
    uint16_t method;
    uint32_t crc;
    uint32_t size;
    Bytes packed;
};
RawZipEntry deflated_zeros(const std::string& name, size_t count);
Bytes make_raw_zip(const std::vector<RawZipEntry>& entries);
