// Picture files made in memory, in every format the games' pictures come in, and hostile ones: pictures
// that decode to far more than their size on disk, scan-laden JPEGs. BMP files are in bmp_files.h.
#pragma once

#include <cstdint>
#include <vector>

#include "bytes.h"

using Pixels = std::vector<uint32_t>;  // 0xAARRGGBB, top row first

Pixels solid(int w, int h, uint32_t argb);
inline uint16_t rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

Bytes make_png(int w, int h, const Pixels& pixels);                   // 8-bit RGBA
Bytes make_tga(int w, int h, const Pixels& pixels, bool run_length);  // 32-bit, top-left origin
Bytes make_bgra(int w, int h, const Pixels& pixels);
Bytes make_dds_rgba(int w, int h, const Pixels& pixels);  // uncompressed A8R8G8B8
// A DDS header for w x h of the given four-character code, followed by the blocks as given.
Bytes make_dds_blocks(int w, int h, const char* fourcc, const Bytes& blocks);
// 16x8: left half red, right half blue.
Bytes jpeg_red_blue();

// A PNG of 1-bit palette pixels, first and second (0xAARRGGBB) by turns along each row: kilobytes for
// millions of pixels, and with two kinds of pixel (opaque and blended, say) one run for each pixel.
Bytes make_png_two_tone(int w, int h, uint32_t first, uint32_t second);
// A progressive grey JPEG (every coefficient 0) of one DC scan followed by ac_scans copies of the same AC
// scan, each a few bytes: a run of end-of-bands over all blocks.
Bytes make_progressive_jpeg(int w, int h, int ac_scans);
