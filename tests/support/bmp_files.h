// BMP files made in memory, in each layout the BMP reader knows.
#pragma once

#include <cstdint>

#include "bytes.h"
#include "pictures.h"

struct BmpLayout {
    const char* name;
    int bits;
    int compression;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    bool top_down;
    int header_size;    // 12, 40, 108 or 124
    uint32_t masks[3];  // bit fields: red, green, blue
};
// The palette of palette layouts: the test pattern's colours (0x00RRGGBB), of which 1-bit files hold the
// first two.
constexpr int TestColourCount = 8;
extern const uint32_t test_colours[TestColourCount];
// The test pattern: w x h palette indices into test_colours, so every layout can hold it exactly.
int test_index(int x, int y, int colours);

// The pixels in 24 bits, bottom-up, alpha dropped.
Bytes make_bmp(int w, int h, const Pixels& pixels);
// The test pattern in the layout. Layouts of 32 bits set the bits outside their masks, which a reader must
// ignore.
Bytes make_pattern_bmp(const BmpLayout& layout, int w, int h);
// A file of a few dozen bytes that claims w x h and whose RLE8 stream ends at once: every pixel is palette
// entry 0 (test_colours[0]).
Bytes make_rle_bmp_ending_at_once(int w, int h);
