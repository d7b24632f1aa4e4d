// Writes small BMP files for the tests, in each layout the reader knows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BmpLayout {
    const char* name;
    int bits;
    int compression;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    bool top_down;
    int header_size;    // 12, 40, 108 or 124
    uint32_t masks[3];  // bit fields: red, green, blue
};

// The test picture: w x h palette indices into test_colours, so every layout can hold it exactly.
constexpr int TestColourCount = 8;
extern const uint32_t test_colours[TestColourCount];
int test_index(int x, int y, int colours);

std::vector<uint8_t> write_bmp(const BmpLayout& layout, int width, int height);
// A file of a few dozen bytes that claims width x height and whose RLE8 stream ends at once: every pixel
// is palette entry 0 (test_colours[0]).
std::vector<uint8_t> write_rle_ending_at_once(int width, int height);

void put16(std::vector<uint8_t>& out, size_t at, uint32_t value);
void put32(std::vector<uint8_t>& out, size_t at, uint32_t value);
