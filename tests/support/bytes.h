// Bytes of a file made in memory, and the little-endian and big-endian fields the formats use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Written over bytes already there, at the offset given.
inline void put16(Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 2; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}
inline void put32(Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Added at the end.
inline void append16(Bytes& out, uint32_t value) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
inline void append32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
inline void append32be(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}
