// What a PNG, JPEG or TGA file states before it is decoded, so that a cut file, or one that lies about its
// size, never reaches a decoder (host_image_size_allowed, in host.h, lives beside these). Shared by the
// host's picture files only.
#pragma once

#include <cstddef>
#include <cstdint>

// A header of a picture type TGA defines: it has no signature, so this is how one is recognised.
bool host_tga_header_plausible(const unsigned char* data, size_t size);
// 0 and the width and height the file states when it is whole as far as its own structure tells: PNG's
// chunks up to IEND, every JPEG segment and scan up to the end marker (at most HostMaxJpegScans scans),
// every TGA pixel or packet. -1 with the reason otherwise.
int host_check_png(const unsigned char* data, size_t size, uint64_t* w, uint64_t* h, const char** reason);
int host_check_jpeg(const unsigned char* data, size_t size, uint64_t* w, uint64_t* h, const char** reason);
int host_check_tga(const unsigned char* data, size_t size, uint64_t* w, uint64_t* h, const char** reason);
