// What the host's picture readers share: the fields of a file's bytes, and how a reader fails.
#pragma once

#include <cstdint>

inline uint32_t host_le16(const unsigned char* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
inline uint32_t host_le32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
inline uint32_t host_be16(const unsigned char* p) { return (uint32_t{p[0]} << 8) | p[1]; }
inline uint32_t host_be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// -1, with why in *reason where reason is not null.
inline int host_fail(const char** reason, const char* why) {
    if (reason != nullptr) *reason = why;
    return -1;
}
