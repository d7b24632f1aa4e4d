// Windows BMP files to 32-bit 0x00RRGGBB pixels: 1, 4 and 8 bits with a palette (also RLE8 and RLE4),
// 16 and 32 bits (5-5-5 or bit fields), 24 bits; bottom-up and top-down. Every offset and count is
// checked against the data: bad input is refused, never read past.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int BmpMaxSide = 16384;
// No picture is larger, so a small file cannot ask for gigabytes: 16M pixels, 64 MiB decoded (48 times
// the puzzle's largest picture, 720x480).
constexpr int64_t BmpMaxPixels = int64_t{16} * 1024 * 1024;

struct BmpInfo {
    int width;
    int height;  // always positive; top_down tells the row order in the file
    bool top_down;
    int bits_per_pixel;
    int compression;            // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t channel_masks[3];  // red, green, blue, for 16 and 32 bits
    uint32_t palette[256];      // 0x00RRGGBB
    int palette_count;
    size_t pixel_offset;
    size_t row_stride;
};

// Reads and checks the headers and the palette. False for anything that is not a BMP this reader
// can decode whole from these bytes, and for a picture of more than BmpMaxPixels.
bool bmp_read_info(const uint8_t* data, size_t size, BmpInfo* info);

// Decodes the pixels described by info into out (info.width x info.height, top row first, pitch in
// pixels). False on a bad palette index, a broken RLE stream or data that ends too soon; out may then
// hold part of the picture.
bool bmp_decode(const uint8_t* data, size_t size, const BmpInfo& info, uint32_t* out, int pitch_pixels);
