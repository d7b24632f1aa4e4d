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
// 24 bits, bottom-up, 40-byte header: what most programs write.
constexpr BmpLayout PlainBmp{"24 bits", 24, 0, false, 40, {}};

// The palette of palette layouts: the test pattern's colours (0x00RRGGBB), of which 1-bit files hold the
// first two.
constexpr int TestColourCount = 8;
extern const uint32_t test_colours[TestColourCount];
// The test pattern: w x h palette indices into test_colours, so every layout can hold it exactly.
int test_index(int x, int y, int colours);

// The pixels in the layout, alpha dropped. Palette layouts hold only the palette's colours (others become
// entry 0); bit-field channels are scaled to their masks. Layouts of 32 bits set the bits outside their
// masks, which a reader must ignore.
Bytes make_bmp(int w, int h, const Pixels& pixels, const BmpLayout& layout = PlainBmp);
// The test pattern in the layout.
Bytes make_pattern_bmp(const BmpLayout& layout, int w, int h);
// A file of a few dozen bytes that claims w x h and whose RLE8 stream ends at once: every pixel is palette
// entry 0 (test_colours[0]).
Bytes make_rle_bmp_ending_at_once(int w, int h);
