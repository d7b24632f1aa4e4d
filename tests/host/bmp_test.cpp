// The one BMP reader: every layout, alpha as SDL_image reads it, bad files and the limits.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bmp_files.h"
#include "host.h"

namespace {

// Limits far above the files here.
constexpr int big_side = 16384;
// 64 MiB, which at 4 bytes a pixel is exactly a 4096x4096 picture.
constexpr size_t big_bytes = size_t{64} << 20;
constexpr uint32_t opaque = 0xFF000000u;

// The outcome of reading and decoding one file. A refused header leaves the size 0 and the pixels
// empty; a refusal while decoding keeps the size but leaves ok false.
struct Decoded {
    bool ok;
    int width;
    int height;
    std::vector<uint32_t> pixels;
    std::string reason;
};

Decoded decode(const std::vector<uint8_t>& file) {
    Decoded result{false, 0, 0, {}, {}};
    HostBmp bmp;
    // Starts as an empty string, not null, so it can be copied into a std::string when nothing
    // sets it, and so RefusesBadFiles can tell whether a refusal gave a reason.
    const char* reason = "";
    if (host_bmp_read(file.data(), file.size(), big_side, big_bytes, &bmp, &reason) == 0) {
        result.width = bmp.w;
        result.height = bmp.h;
        // The filler makes a pixel the decoder fails to write show up as a wrong colour instead of
        // a plausible 0.
        result.pixels.assign(static_cast<size_t>(bmp.w) * bmp.h, 0xDEADBEEF);
        result.ok = host_bmp_decode(file.data(), file.size(), bmp, result.pixels.data(), bmp.w, &reason) == 0;
    }
    result.reason = reason;
    return result;
}

// Gives tests the header of a well-formed file, mainly for pixel_offset, so they can patch pixels
// without working out header and palette sizes themselves. A refusal is recorded as a test failure
// but does not stop the caller.
HostBmp read_header(const std::vector<uint8_t>& file) {
    HostBmp bmp;
    EXPECT_EQ(host_bmp_read(file.data(), file.size(), big_side, big_bytes, &bmp, nullptr), 0);
    return bmp;
}

// The columns are name, bits per pixel, compression (0 none, 1 RLE8, 2 RLE4, 3 bit fields),
// top-down, header size, and the red, green and blue masks that compression 3 needs.
const BmpLayout good_layouts[] = {
    {"1 bit", 1, 0, false, 40, {}},
    {"1 bit top-down", 1, 0, true, 40, {}},
    {"4 bits", 4, 0, false, 40, {}},
    {"8 bits", 8, 0, false, 40, {}},
    {"8 bits top-down", 8, 0, true, 40, {}},
    {"8 bits core header", 8, 0, false, 12, {}},
    {"24 bits core header", 24, 0, false, 12, {}},
    {"16 bits 5-5-5", 16, 0, false, 40, {}},
    {"16 bits 5-6-5 fields", 16, 3, false, 40, {0xF800, 0x07E0, 0x001F}},
    {"16 bits 4-4-4 fields top-down", 16, 3, true, 40, {0x0F00, 0x00F0, 0x000F}},
    {"24 bits", 24, 0, false, 40, {}},
    {"24 bits top-down", 24, 0, true, 40, {}},
    {"32 bits", 32, 0, false, 40, {}},
    {"32 bits fields, blue high", 32, 3, false, 40, {0x000000FF, 0x0000FF00, 0x00FF0000}},
    {"32 bits fields, V4 header", 32, 3, false, 108, {0x00FF0000, 0x0000FF00, 0x000000FF}},
    {"32 bits fields, V5 header, top-down", 32, 3, true, 124, {0xFF000000, 0x00FF0000, 0x0000FF00}},
    {"RLE8", 8, 1, false, 40, {}},
    {"RLE4", 4, 2, false, 40, {}},
};

TEST(BmpReader, DecodesEveryLayoutToTheSamePicture) {
    // Odd sizes, so rows need padding and 1- and 4-bit rows end inside a byte.
    for (const BmpLayout& layout : good_layouts) {
        // 13 pixels take 39 bytes at 24 bits and are padded to 40, and at 1 bit they end 5 bits
        // into the second byte. 40 pixels at 8 bits fill their row with no padding.
        for (const auto& [width, height] : {std::pair{13, 7}, std::pair{1, 1}, std::pair{40, 3}}) {
            SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(width) + "x" + std::to_string(height));
            const Decoded picture = decode(make_pattern_bmp(layout, width, height));
            // The size is asserted before the pixels are compared, so the indexing below stays
            // inside the vector.
            ASSERT_TRUE(picture.ok);
            ASSERT_EQ(picture.width, width);
            ASSERT_EQ(picture.height, height);
            // A 1-bit pixel can name just two palette entries, so the expected pattern is limited
            // to two colours there.
            const int colours = layout.bits == 1 ? 2 : TestColourCount;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(picture.pixels[y * width + x], opaque | test_colours[test_index(x, y, colours)])
                        << x << "," << y;
        }
    }
}

TEST(BmpReader, ScalesNarrowChannelsToFullRange) {
    // 5-5-5: 31 is full, 16 is just over half.
    BmpLayout layout{"16", 16, 0, false, 40, {}};
    std::vector<uint8_t> file = make_pattern_bmp(layout, 1, 1);
    // Overwrites the single pixel with red 31, green 16 and blue 1. Scaled by 255/31 and rounded,
    // these are 255, 132 (from 131.6) and 8 (from 8.2), hence FF, 84 and 08 in the expected value.
    put16(file, read_header(file).pixel_offset, (31u << 10) | (16u << 5) | 1u);
    const Decoded picture = decode(file);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.pixels[0], 0xFFFF8408u);
}

// RLE escapes written by hand: a jump leaves pixels at palette entry 0, literal stretches are padded.
TEST(BmpReader, FollowsRleEscapes) {
    BmpLayout layout{"RLE8", 8, 1, false, 40, {}};
    std::vector<uint8_t> file = make_pattern_bmp(layout, 6, 3);
    // Drops the generated pixel stream but keeps the header and palette, so the bytes appended
    // next are the whole picture data.
    file.resize(read_header(file).pixel_offset);
    // RLE rows run from the bottom up. After the first run the position is x 2 in row 0; the jump
    // moves it to x 3 in row 1, where the literal fills x 3 to 5. The end of row then leads to x 0
    // in row 2, the top one.
    const uint8_t stream[] = {2, 1,              // bottom row: two of colour 1
                              0, 2, 1, 1,        // jump right 1, up 1
                              0, 3, 2, 3, 4, 0,  // literal of three (padded), row 1 from x 3
                              0, 0,              // end of row
                              6, 5,              // top row: six of colour 5
                              0, 1};             // end of picture
    file.insert(file.end(), std::begin(stream), std::end(stream));
    const Decoded picture = decode(file);
    ASSERT_TRUE(picture.ok);
    const uint32_t k = opaque | test_colours[0];
    const uint32_t c1 = opaque | test_colours[1], c2 = opaque | test_colours[2], c3 = opaque | test_colours[3],
                   c4 = opaque | test_colours[4], c5 = opaque | test_colours[5];
    // Decoded pixels are stored top row first, so the stream's first row is the last one here.
    const std::vector<uint32_t> expected = {c5, c5, c5, c5, c5, c5,  //
                                            k,  k,  k,  c2, c3, c4,  //
                                            c1, c1, k,  k,  k,  k};
    EXPECT_EQ(picture.pixels, expected);

    BmpLayout layout4{"RLE4", 4, 2, false, 40, {}};
    file = make_pattern_bmp(layout4, 8, 1);
    file.resize(read_header(file).pixel_offset);
    // An RLE4 run alternates the two halves of its byte, so 3, 0x12 gives 1, 2, 1. Five literal
    // indices take three bytes, with the low half of 0x70 unused, and a 0 pads them to an even
    // count. 3 + 5 fills the width of 8.
    const uint8_t stream4[] = {3, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1};  // run 1 2 1, padded literal 3 to 7
    file.insert(file.end(), std::begin(stream4), std::end(stream4));
    const Decoded picture4 = decode(file);
    ASSERT_TRUE(picture4.ok);
    EXPECT_EQ(picture4.pixels,
              (std::vector<uint32_t>{c1, c2, c1, c3, c4, c5, opaque | test_colours[6], opaque | test_colours[7]}));
}

// A 2x1 picture, black then red, with the given alpha bytes (32 bits) or pixels (16 bits), and the alpha
// mask a header of 56 bytes or more holds.
std::vector<uint8_t> two_pixels(const BmpLayout& layout, uint32_t header_alpha_mask, std::vector<uint32_t> values) {
    std::vector<uint8_t> file = make_pattern_bmp(layout, 2, 1);
    // The info header follows the 14-byte file header and holds its alpha mask at bytes 52 to 55,
    // so a header shorter than 56 bytes has no room for one.
    if (layout.header_size >= 56) put32(file, 14 + 52, header_alpha_mask);
    const size_t at = read_header(file).pixel_offset;
    for (size_t i = 0; i < values.size(); ++i) {
        // A 16-bit value replaces the whole pixel, colour included. At 32 bits just the top byte,
        // the last in little-endian order, is replaced, so black and red stay as generated.
        if (layout.bits == 16)
            put16(file, at + 2 * i, values[i]);
        else
            file[at + 4 * i + 3] = static_cast<uint8_t>(values[i]);
    }
    return file;
}

// Bit fields after a 40-byte header with a fourth mask, for alpha, after the three.
std::vector<uint8_t> alpha_bit_fields(uint8_t first_alpha) {
    std::vector<uint8_t> file = make_pattern_bmp(BmpLayout{"32", 32, 3, false, 40, {0xFF0000, 0xFF00, 0xFF}}, 2, 1);
    // Compression 6 is the bit-field form that has a fourth mask, for alpha.
    put32(file, 30, 6);
    const uint8_t alpha_mask[4] = {0, 0, 0, 0xFF};
    // The three colour masks take 12 bytes after the 14-byte and 40-byte headers, so the fourth
    // goes in at byte 66. The bytes 0, 0, 0, FF read as 0xFF000000.
    file.insert(file.begin() + 14 + 40 + 12, std::begin(alpha_mask), std::end(alpha_mask));
    // The insertion moved the pixels 4 bytes on, so the offset stored at byte 10 must grow by 4.
    // This has to come before the next line, which reads the offset again to find the first
    // pixel's alpha byte.
    put32(file, 10, read_header(file).pixel_offset + 4);
    file[read_header(file).pixel_offset + 3] = first_alpha;
    return file;
}

const BmpLayout plain32{"32", 32, 0, false, 40, {}};
// A 108-byte header has room for an alpha mask and the 40-byte one below does not; that difference
// is what the bit-field cases compare.
const BmpLayout fields32_v4{"32 V4", 32, 3, false, 108, {0xFF0000, 0xFF00, 0xFF}};
const BmpLayout fields32_40{"32 fields", 32, 3, false, 40, {0xFF0000, 0xFF00, 0xFF}};
const BmpLayout fields16_v4{"16 V4", 16, 3, false, 108, {0x7C00, 0x03E0, 0x001F}};

// A two-pixel file and the alpha, from 0 to 255, expected for its black and its red pixel.
struct AlphaCase {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t alpha[2];
};

// The rules these cases pin down: plain 32-bit files use the fourth byte unless it is 0 in all
// pixels, which means opaque. With bit fields a header's alpha mask is obeyed even when it yields
// 0 everywhere, and without one the picture is opaque. A fourth mask after a 40-byte header has no
// effect. A 1-bit alpha widens to 0 or 0xFF.
std::vector<AlphaCase> alpha_cases() {
    return {
        {"32 bits: the fourth byte", two_pixels(plain32, 0, {0x40, 0x80}), {0x40, 0x80}},
        {"32 bits: a fourth byte of 0 everywhere is opaque", two_pixels(plain32, 0, {0, 0}), {0xFF, 0xFF}},
        {"32 bits: one fourth byte set, the rest transparent", two_pixels(plain32, 0, {0x40, 0}), {0x40, 0}},
        {"bit fields: the header's alpha mask", two_pixels(fields32_v4, 0xFF000000, {0x40, 0}), {0x40, 0}},
        {"bit fields: the alpha mask, 0 everywhere", two_pixels(fields32_v4, 0xFF000000, {0, 0}), {0, 0}},
        {"bit fields: no alpha mask", two_pixels(fields32_v4, 0, {0x40, 0}), {0xFF, 0xFF}},
        {"bit fields after a 40-byte header", two_pixels(fields32_40, 0, {0x40, 0}), {0xFF, 0xFF}},
        {"alpha bit fields", alpha_bit_fields(0x40), {0xFF, 0xFF}},
        {"16 bits 1-5-5-5", two_pixels(fields16_v4, 0x8000, {0x8000, 0x7C00}), {0xFF, 0}},
    };
}

TEST(BmpReader, TakesAlphaFromAMaskOrTheFourthByte) {
    for (const AlphaCase& c : alpha_cases()) {
        SCOPED_TRACE(c.name);
        const Decoded picture = decode(c.file);
        ASSERT_TRUE(picture.ok) << picture.reason;
        ASSERT_EQ(picture.pixels.size(), 2u);
        EXPECT_EQ(picture.pixels[0] >> 24, c.alpha[0]);
        EXPECT_EQ(picture.pixels[1] >> 24, c.alpha[1]);
        // The colours must come through unchanged whatever the alpha: a fully transparent red
        // pixel is still 0xFF0000, neither multiplied by its alpha nor cleared.
        EXPECT_EQ(picture.pixels[0] & 0xFFFFFF, 0u);
        EXPECT_EQ(picture.pixels[1] & 0xFFFFFF, 0xFF0000u);
    }
}

// Decodes with SDL_image into the same packed ARGB form the reader gives, for comparison. An empty
// result means SDL_image refused the file.
std::vector<uint32_t> decode_with_sdl_image(const std::vector<uint8_t>& file) {
    // The stream reads straight from the file's bytes without copying them, so they must outlive
    // it. IMG_LoadBMP_RW leaves it open, hence the close after the load.
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface* decoded = IMG_LoadBMP_RW(source);
    SDL_RWclose(source);
    if (decoded == nullptr) return {};
    // SDL_image picks a surface format to suit the file, palettes included; converting to ARGB8888
    // makes the pixels comparable as 32-bit values.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    std::vector<uint32_t> pixels(static_cast<size_t>(argb->w) * argb->h);
    // Copied row by row, because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * argb->w], static_cast<uint8_t*>(argb->pixels) + y * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return pixels;
}

// The battle game's BMPs were SDL_image's to decode: the pictures it read give the same pixels now.
// 16-bit layouts are left out, as SDL widens their channels by its own rule where this reader rounds.
TEST(BmpReader, HostImageDecodeGivesThePixelsSdlImageGave) {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const BmpLayout& layout : good_layouts)
        if (layout.bits != 16) files.emplace_back(layout.name, make_pattern_bmp(layout, 13, 7));
    // An AlphaCase keeps the finished file and not its layout, so the depth is read from the file:
    // byte 28 is the low byte of the bits per pixel.
    for (const AlphaCase& c : alpha_cases())
        if (c.file[28] != 16) files.emplace_back(c.name, c.file);
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const std::vector<uint32_t> expected = decode_with_sdl_image(file);
        // Without this check, a file that SDL_image cannot read would be compared against an empty
        // picture.
        ASSERT_FALSE(expected.empty()) << SDL_GetError();
        HostImage image{};
        ASSERT_EQ(host_image_decode(file.data(), file.size(), big_side, big_bytes, &image), 0);
        // An EXPECT, so a mismatch still reaches the host_image_free below.
        EXPECT_EQ(std::vector<uint32_t>(image.pixels, image.pixels + static_cast<size_t>(image.w) * image.h), expected);
        host_image_free(&image);
    }
}

// Each bad file is a good one with one fault.
struct BadBmp {
    // spoil gets the bytes of a good file to damage in place, with the header read before the
    // damage, so it can find the pixels and the end of the palette.
    const char* name;
    BmpLayout layout;
    void (*spoil)(std::vector<uint8_t>& file, const HostBmp& good);
};

// Replaces the pixel data with a handwritten RLE stream, keeping the header and palette valid so
// that the stream alone is at fault.
void set_rle(std::vector<uint8_t>& file, const HostBmp& good, std::vector<uint8_t> stream) {
    file.resize(good.pixel_offset);
    file.insert(file.end(), stream.begin(), stream.end());
}

const BmpLayout bits8{"8", 8, 0, false, 40, {}};
const BmpLayout bits24{"24", 24, 0, false, 40, {}};
const BmpLayout rle8{"RLE8", 8, 1, false, 40, {}};
const BmpLayout rle4{"RLE4", 4, 2, false, 40, {}};
const BmpLayout fields32{"32", 32, 3, false, 40, {0xFF0000, 0xFF00, 0xFF}};
const BmpLayout fields16{"16", 16, 3, false, 40, {0xF800, 0x07E0, 0x001F}};

// Files start as 13x3 pictures. The bare numbers are header positions: 10 pixel offset, 14 header
// size, 18 width, 22 height, 26 planes, 28 bits per pixel, 30 compression, 54 the first colour
// mask. 16385 is one more than big_side, and TestColourCount is the first index past the palette.
const BadBmp bad_files[] = {
    {"empty", bits8, [](auto& f, auto&) { f.clear(); }},
    {"ten bytes", bits8, [](auto& f, auto&) { f.resize(10); }},
    {"no signature", bits8, [](auto& f, auto&) { f[1] = 'X'; }},
    {"unknown header size", bits8, [](auto& f, auto&) { put32(f, 14, 20); }},
    {"header past the end", bits8, [](auto& f, auto&) { f.resize(40); }},
    {"pixels cut short", bits24, [](auto& f, auto&) { f.pop_back(); }},
    {"height beyond the data", bits24, [](auto& f, auto&) { put32(f, 22, 9); }},
    {"pixel offset past the end", bits24, [](auto& f, auto&) { put32(f, 10, 0x7FFFFFF0); }},
    {"width 0", bits24, [](auto& f, auto&) { put32(f, 18, 0); }},
    {"height 0", bits24, [](auto& f, auto&) { put32(f, 22, 0); }},
    {"negative width", bits24, [](auto& f, auto&) { put32(f, 18, static_cast<uint32_t>(-4)); }},
    {"width 16385", bits24, [](auto& f, auto&) { put32(f, 18, 16385); }},
    {"height -16385", bits24, [](auto& f, auto&) { put32(f, 22, static_cast<uint32_t>(-16385)); }},
    {"height of the most negative int", bits24, [](auto& f, auto&) { put32(f, 22, 0x80000000u); }},
    {"7 bits per pixel", bits8, [](auto& f, auto&) { put16(f, 28, 7); }},
    {"2 planes", bits8, [](auto& f, auto&) { put16(f, 26, 2); }},
    {"JPEG inside", bits24, [](auto& f, auto&) { put32(f, 30, 4); }},
    {"RLE8 on 24 bits", bits24, [](auto& f, auto&) { put32(f, 30, 1); }},
    {"palette past the end", bits8, [](auto& f, auto& g) { f.resize(g.pixel_offset - 2); }},
    {"palette index past the palette", bits8, [](auto& f, auto& g) { f[g.pixel_offset] = TestColourCount; }},
    {"mask with a hole", fields32, [](auto& f, auto&) { put32(f, 54, 0xF0F000); }},
    {"16-bit mask above 16 bits", fields16, [](auto& f, auto&) { put32(f, 54, 0x1F0000); }},
    {"RLE top-down", rle8, [](auto& f, auto&) { put32(f, 22, static_cast<uint32_t>(-3)); }},
    {"RLE8 run past the row", rle8,
     [](auto& f, auto& g) {
         // A run of 14 in a row of 13, so it is one pixel too long.
         set_rle(f, g, {14, 1, 0, 1});
     }},
    {"RLE8 literal past the row", rle8,
     [](auto& f, auto& g) {
         // Fourteen literal indices, all present and even in number, so no padding is due; the row
         // of 13 is what they overrun.
         set_rle(f, g, {0, 14, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1});
     }},
    {"RLE8 literal cut short", rle8,
     [](auto& f, auto& g) {
         // Announces five indices but holds two.
         set_rle(f, g, {0, 5, 1, 1});
     }},
    {"RLE8 jump past the picture", rle8,
     [](auto& f, auto& g) {
         // Jumps 9 rows up from row 0 of a three-row picture, then tries to draw there.
         set_rle(f, g, {0, 2, 0, 9, 1, 1, 0, 1});
     }},
    {"RLE8 jump cut short", rle8,
     [](auto& f, auto& g) {
         // A jump takes two bytes, right and up; here the second is absent.
         set_rle(f, g, {0, 2, 1});
     }},
    {"RLE8 rows past the picture", rle8,
     [](auto& f, auto& g) {
         // Four ends of row lead to row 4, past the last row, 2, before the run draws.
         set_rle(f, g, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 1});
     }},
    {"RLE8 stream ends mid-picture", rle8,
     [](auto& f, auto& g) {
         // Two pixels and an end of row, then nothing: neither the remaining rows nor the
         // end-of-picture code.
         set_rle(f, g, {2, 1, 0, 0});
     }},
    {"RLE8 bad palette index", rle8,
     [](auto& f, auto& g) {
         set_rle(f, g, {2, 200, 0, 1});
     }},
    {"RLE4 bad palette index", rle4,
     [](auto& f, auto& g) {
         // A run of two uses both halves of 0x1F: index 1 is good and 15 is past the palette. A
         // run of one would not reach the bad half.
         set_rle(f, g, {2, 0x1F, 0, 1});
     }},
    {"RLE4 literal cut short", rle4,
     [](auto& f, auto& g) {
         // Seven 4-bit indices need four bytes, and there is one.
         set_rle(f, g, {0, 7, 0x11});
     }},
};

TEST(BmpReader, RefusesBadFiles) {
    for (const BadBmp& bad : bad_files) {
        SCOPED_TRACE(bad.name);
        std::vector<uint8_t> file = make_pattern_bmp(bad.layout, 13, 3);
        // The header is read as an argument, before spoil changes anything, so read_header sees a
        // good file.
        bad.spoil(file, read_header(file));
        // A copy of exactly the bad bytes, so a read past the end shows under the sanitizers.
        std::vector<uint8_t> exact(file.begin(), file.end());
        exact.shrink_to_fit();
        const Decoded decoded = decode(exact);
        EXPECT_FALSE(decoded.ok);
        // decode starts with an empty reason, so this proves that the refusal itself set one.
        EXPECT_FALSE(decoded.reason.empty());
    }
}

// The limits are read from the header, before anything is allocated: sides of at most max_side, and at
// most max_bytes at 4 bytes a pixel.
TEST(BmpReader, RefusesSizesBeyondItsLimitsFromTheHeaderAlone) {
    // One picture size, the limits to read it with, and the expected answer.
    struct Case {
        int width, height, max_side;
        size_t max_bytes;
        const char* reason;  // null: accepted
    };
    // 4096 x 4096 x 4 is exactly 64 MiB and passes; one more column adds 16384 bytes and fails.
    // 8193 x 8 is small in bytes, so the side limit alone refuses it. 65535 x 65535 passes the
    // side limit but needs about 16 GiB.
    const Case cases[] = {
        {4096, 4096, 16384, size_t{64} << 20, nullptr},
        {4097, 4096, 16384, size_t{64} << 20, "picture too large"},
        {8192, 8, 8192, size_t{64} << 20, nullptr},
        {8193, 8, 8192, size_t{64} << 20, "width or height too large"},
        {8, 8193, 8192, size_t{64} << 20, "width or height too large"},
        {65535, 65535, 65535, size_t{64} << 20, "picture too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // RLE data has no size fixed by the width and height, so a tiny file can declare a huge
        // picture, and the accepted cases need no large buffer: the pixels are not decoded here.
        const std::vector<uint8_t> file = make_rle_bmp_ending_at_once(c.width, c.height);
        HostBmp bmp;
        const char* reason = nullptr;
        EXPECT_EQ(host_bmp_read(file.data(), file.size(), c.max_side, c.max_bytes, &bmp, &reason),
                  c.reason == nullptr ? 0 : -1);
        if (c.reason != nullptr) {
            EXPECT_STREQ(reason, c.reason);
        }
    }
}

}  // namespace
