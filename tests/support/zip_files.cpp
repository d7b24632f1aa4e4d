/*
 * Makes ZIP archives in two ways. make_zip has libzip pack the entries, while make_raw_zip writes
 * the headers itself and copies the method, CRC, size and packed bytes from each entry without
 * checking that they agree. deflated_zeros prepares such an entry from a long run of zeros,
 * feeding one shared block again and again so that the run is never in memory whole.
 */
#include "zip_files.h"

#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "files.h"

// libzip packs into a file; the archive is read back from it.
Bytes make_zip(const std::vector<std::pair<std::string, Bytes>>& entries, int method) {
    const ScratchFolder scratch("zip");
    const std::filesystem::path file = scratch.path() / "made.zip";
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (zip == nullptr) throw std::runtime_error("libzip cannot make " + file.string());
    for (const auto& [entry, bytes] : entries) {
        // libzip reads the buffer as late as zip_close and, with the last argument of
        // zip_source_buffer at 1, releases it with free, hence a malloc copy. The extra byte keeps
        // an empty entry from asking for 0 bytes, which may give null.
        void* copy = std::malloc(bytes.size() + 1);
        std::memcpy(copy, bytes.data(), bytes.size());
        zip_source_t* source = zip_source_buffer(zip, copy, bytes.size(), 1);
        const zip_int64_t index = zip_file_add(zip, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0);
    }
    if (zip_close(zip) != 0) {
        // A failed zip_close leaves the archive open; this frees it without writing.
        zip_discard(zip);
        throw std::runtime_error("libzip cannot pack " + file.string());
    }
    return read_file(file);
}

RawZipEntry deflated_zeros(const std::string& name, size_t count) {
    // Method 8 is deflate. The size field has 32 bits, so it is true only for counts below 4 GiB.
    RawZipEntry entry{name, 8, 0, static_cast<uint32_t>(count), {}};
    const Bytes zeros(size_t{1} << 20, 0);
    z_stream stream{};
    // Negative window bits give a bare deflate stream, without zlib's header and trailer, as ZIP
    // stores it.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_RLE);
    Bytes out(1 << 16);
    uLong crc = crc32(0, nullptr, 0);
    for (size_t done = 0;;) {
        // 2.5 MiB goes in as 1, 1 and 0.5 MiB, the last with Z_FINISH. A count of 0 still makes
        // one empty piece, which ends the stream properly.
        const size_t piece = count - done < zeros.size() ? count - done : zeros.size();
        stream.next_in = const_cast<unsigned char*>(zeros.data());
        stream.avail_in = static_cast<uInt>(piece);
        crc = crc32(crc, zeros.data(), static_cast<uInt>(piece));
        done += piece;
        const int flush = done == count ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more is waiting, so deflate runs until it leaves
        // room.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            entry.packed.insert(entry.packed.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&stream);
    entry.crc = static_cast<uint32_t>(crc);
    return entry;
}

Bytes make_raw_zip(const std::vector<RawZipEntry>& entries) {
    Bytes zip, directory;
    for (const RawZipEntry& e : entries) {
        // Taken before the local header is appended, as the directory entry must point to its
        // start.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        // The fields the local header and the directory entry share, from "version needed" on.
        Bytes common;
        append16(common, 20);
        append16(common, 0x0800);  // UTF-8 names
        append16(common, e.method);
        append16(common, 0);     // time
        append16(common, 0x21);  // 1980-01-01
        append32(common, e.crc);
        append32(common, static_cast<uint32_t>(e.packed.size()));
        append32(common, e.size);
        append16(common, static_cast<uint32_t>(e.name.size()));
        append16(common, 0);  // extra field
        append32(zip, 0x04034b50);
        zip.insert(zip.end(), common.begin(), common.end());
        zip.insert(zip.end(), e.name.begin(), e.name.end());
        zip.insert(zip.end(), e.packed.begin(), e.packed.end());
        append32(directory, 0x02014b50);
        append16(directory, 20);  // made by
        directory.insert(directory.end(), common.begin(), common.end());
        append16(directory, 0);  // comment
        append16(directory, 0);  // disk
        append16(directory, 0);  // internal attributes
        append32(directory, 0);  // external attributes
        append32(directory, offset);
        directory.insert(directory.end(), e.name.begin(), e.name.end());
    }
    const uint32_t directory_offset = static_cast<uint32_t>(zip.size());
    zip.insert(zip.end(), directory.begin(), directory.end());
    append32(zip, 0x06054b50);
    append16(zip, 0);
    append16(zip, 0);
    // Entries on this disk and in all. Each count has 16 bits, so 65535 is the most that fits.
    append16(zip, static_cast<uint32_t>(entries.size()));
    append16(zip, static_cast<uint32_t>(entries.size()));
    append32(zip, static_cast<uint32_t>(directory.size()));
    append32(zip, directory_offset);
    append16(zip, 0);
    return zip;
}
