// The kit's decoding: its own formats (DDS, "BGRA"), and the host's checks that keep cut or lying files from
// a decoder, as the kit reports them.
#include <gtest/gtest.h>

#include <string>

#include "bmp_files.h"
#include "kit_decode.h"
#include "kit_internal.h"
#include "pictures.h"

namespace {

// On result 0 the picture owns its pixel memory, and whoever called decode must release it with
// kit_decoded_free.
struct Decoded {
    int result;
    KitDecoded picture;
    std::string reason;
};

// Nothing is asserted here, so tests of good and of bad files share it. The reason starts as an
// empty text because a std::string must not be built from a null pointer, should the decoder leave
// it untouched.
Decoded decode(const Bytes& bytes, int max_side = KitMaxPictureSide, size_t max_bytes = KitMaxPictureBytes) {
    Decoded d{};
    const char* reason = "";
    d.result = kit_decode_picture(bytes.data(), bytes.size(), max_side, max_bytes, &d.picture, &reason);
    d.reason = reason;
    return d;
}

// For files that must decode. The pixels are copied out before the picture is freed, so the result
// outlives it. On failure the test is marked failed, the result is empty and w and h keep their
// values, which is why callers that index the pixels first assert the size.
Pixels decode_pixels(const Bytes& bytes, int* w, int* h) {
    Decoded d = decode(bytes);
    EXPECT_EQ(d.result, 0) << d.reason;
    if (d.result != 0) return {};
    *w = d.picture.w;
    *h = d.picture.h;
    Pixels pixels(d.picture.argb, d.picture.argb + size_t(d.picture.w) * d.picture.h);
    kit_decoded_free(&d.picture);
    return pixels;
}

// Six pixels for 3 x 2. The second is half transparent and the third is green at alpha 0, so a
// decoder that multiplied colour by alpha, or blanked transparent pixels, would not give them
// back.
const Pixels sample = {0xff102030, 0x80ff0000, 0x0000ff00, 0xff0000ff, 0xffffffff, 0xff000000};

TEST(KitDecode, LosslessFormatsGiveBackEveryPixel) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"BGRA", make_bgra(3, 2, sample)},
        {"DDS A8R8G8B8", make_dds_rgba(3, 2, sample)},
        {"PNG", make_png(3, 2, sample)},
        {"TGA", make_tga(3, 2, sample, false)},
        {"TGA run-length", make_tga(3, 2, sample, true)},
    };
    // The three results are checked apart, so a swap of width and height shows as such and not
    // just as wrong pixels.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int w = 0, h = 0;
        Pixels pixels = decode_pixels(c.bytes, &w, &h);
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(pixels, sample);
    }
}

TEST(KitDecode, DdsMasksOfOtherWidthsAreWidenedToEightBits) {
    // 16-bit 5-6-5 without alpha: one white, one pure green, one mid red.
    Bytes dds = make_dds_rgba(3, 1, {});
    // With no pixels given the file is the bare header of 4 + 124 = 128 bytes. The offsets patched
    // next lie in its pixel format: flags at 80, bits per pixel at 88, then the red, green, blue
    // and alpha masks from 92 on.
    dds.resize(128);
    put32(dds, 80, 0x40);  // RGB, no alpha
    put32(dds, 88, 16);
    put32(dds, 92, 0xf800);
    put32(dds, 96, 0x07e0);
    put32(dds, 100, 0x001f);
    put32(dds, 104, 0);
    for (uint32_t p : {0xffff, 0x07e0, 0x8000}) append16(dds, p);
    int w = 0, h = 0;
    // 0x8000 has 16 in the five red bits, and 16 * 255 / 31 = 131.6, of which 0x83 keeps the whole
    // part. Widening by repeating the top bits would give 132 and fail. With an alpha mask of 0
    // the pixels come out opaque.
    EXPECT_EQ(decode_pixels(dds, &w, &h), (Pixels{0xffffffff, 0xff00ff00, 0xff830000}));  // 16 of 31 is 131 of 255
}

// One DXT colour block: endpoints and the 16 two-bit indices.
Bytes colour_block(uint16_t c0, uint16_t c1, uint32_t indices) {
    // Eight bytes, low byte first throughout. Each index byte is one row of four pixels, the
    // leftmost in the lowest two bits, so 0b11100100 reads 0, 1, 2, 3 from left to right.
    Bytes b;
    for (uint32_t v : {uint32_t{c0}, uint32_t{c1}}) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(indices >> (8 * i)));
    return b;
}

TEST(KitDecode, Dxt1FourAndThreeColourBlocks) {
    // Row 0 takes indices 0, 1, 2, 3; the other rows index 0.
    const uint32_t indices = 0b11100100;
    Bytes four = colour_block(0xf800, 0x001f, indices);  // red > blue: four colours
    int w = 0, h = 0;
    Pixels p = decode_pixels(make_dds_blocks(4, 4, "DXT1", four), &w, &h);
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[0], 0xffff0000u);
    EXPECT_EQ(p[1], 0xff0000ffu);
    // Index 2 is (2 * c0 + c1) / 3 for each channel: red 510 / 3 = 170 = 0xaa, blue 255 / 3 = 85 =
    // 0x55. Index 3 swaps the weights.
    EXPECT_EQ(p[2], 0xffaa0055u);  // two thirds red
    EXPECT_EQ(p[3], 0xff5500aau);
    EXPECT_EQ(p[4], 0xffff0000u);

    // The same two colours in the other order: the comparison of the raw 16-bit values alone
    // selects the mode. Index 2 is now the plain average, 255 / 2 = 127 = 0x7f, and index 3 has no
    // colour and no alpha.
    Bytes three = colour_block(0x001f, 0xf800, indices);  // c0 <= c1: three colours and transparent black
    p = decode_pixels(make_dds_blocks(4, 4, "DXT1", three), &w, &h);
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[2], 0xff7f007fu);
    EXPECT_EQ(p[3], 0x00000000u);
}

TEST(KitDecode, Dxt3AndDxt5Alpha) {
    Bytes white = colour_block(0xffff, 0xffff, 0);
    // Alpha comes first, four bits a pixel with the low half of a byte first: 0x10 holds 0 then 1,
    // 0xf2 holds 2 then 15. A value is widened by 17, so 1 gives 17, 2 gives 34 and 15 gives 255.
    Bytes dxt3 = {0x10, 0xf2, 0, 0, 0, 0, 0, 0};  // pixel 0: 0, 1: 1, 2: 2, 3: 15
    dxt3.insert(dxt3.end(), white.begin(), white.end());
    int w = 0, h = 0;
    Pixels p = decode_pixels(make_dds_blocks(4, 4, "DXT3", dxt3), &w, &h);
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[0] >> 24, 0u);
    EXPECT_EQ(p[1] >> 24, 17u);
    EXPECT_EQ(p[2] >> 24, 34u);
    EXPECT_EQ(p[3] >> 24, 255u);
    EXPECT_EQ(p[3] & 0xffffff, 0xffffffu);

    // Endpoints 255 and 0 (eight-step mode); pixels 0..3 take indices 0, 1, 2, 7.
    Bytes dxt5 = {255, 0, 0b10001000, 0b00001110, 0, 0, 0, 0};
    dxt5.insert(dxt5.end(), white.begin(), white.end());
    // The 3-bit indices run from the lowest bit up and cross bytes: pixel 2 takes the top two bits
    // of the first index byte and the lowest bit of the next, giving 2. Pixel 3 takes the three
    // bits after that, giving 7.
    p = decode_pixels(make_dds_blocks(4, 4, "DXT5", dxt5), &w, &h);
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[0] >> 24, 255u);
    EXPECT_EQ(p[1] >> 24, 0u);
    EXPECT_EQ(p[2] >> 24, 218u);  // (6 * 255 + 0) / 7
    EXPECT_EQ(p[3] >> 24, 36u);   // (1 * 255 + 6 * 0) / 7
    // Six-step mode (first endpoint not above the second): index 6 is 0, index 7 is 255.
    Bytes six = {0, 255, 0b11110110, 0b00001111, 0, 0, 0, 0};  // indices 6, 6, 7, 7
    six.insert(six.end(), white.begin(), white.end());
    p = decode_pixels(make_dds_blocks(4, 4, "DXT5", six), &w, &h);
    ASSERT_EQ(p.size(), 16u);
    EXPECT_EQ(p[0] >> 24, 0u);
    EXPECT_EQ(p[2] >> 24, 255u);
}

TEST(KitDecode, DxtSidesThatAreNoMultipleOfFourKeepOnlyTheirPixels) {
    Bytes blocks;
    // Sides round up to whole blocks, so the file holds 8 x 8 pixels of which 30 are kept. Equal
    // endpoints select the three-colour mode, where index 0 is still opaque red.
    for (int i = 0; i < 4; ++i) {  // 2 x 2 blocks for 5 x 6
        Bytes b = colour_block(0xf800, 0xf800, 0);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    int w = 0, h = 0;
    Pixels p = decode_pixels(make_dds_blocks(5, 6, "DXT1", blocks), &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(p, Pixels(30, 0xffff0000));
}

TEST(KitDecode, JpegDecodesThroughTheHost) {
    int w = 0, h = 0;
    Pixels p = decode_pixels(jpeg_red_blue(), &w, &h);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 8);
    // JPEG is lossy, so the channels are held to bounds and not to exact values. Pixels 0 and 15
    // are the two ends of the top row: red on the left, blue on the right.
    EXPECT_GT((p[0] >> 16) & 255, 240u);
    EXPECT_LT(p[0] & 255, 16u);
    EXPECT_GT(p[15] & 255, 240u);
    EXPECT_LT((p[15] >> 16) & 255, 16u);
}

// Every prefix of a good file is a cut file: each must fail cleanly, never read past its end.
TEST(KitDecode, EveryCutFileOfEachFormatFails) {
    const Pixels four = solid(2, 2, 0xff336699);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"PNG", make_png(2, 2, four)},
        {"JPEG", jpeg_red_blue()},
        {"BMP", make_bmp(2, 2, four)},
        {"TGA", make_tga(2, 2, four, false)},
        {"TGA run-length", make_tga(2, 2, four, true)},
        {"BGRA", make_bgra(2, 2, four)},
        {"DDS", make_dds_rgba(2, 2, four)},
        {"DXT1", make_dds_blocks(4, 4, "DXT1", colour_block(1, 2, 3))},
        {"DXT5", make_dds_blocks(4, 4, "DXT5", Bytes(16, 7))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole file must decode first; otherwise a malformed sample would make each of its
        // prefixes fail for the wrong reason.
        Decoded whole = decode(c.bytes);
        ASSERT_EQ(whole.result, 0);
        kit_decoded_free(&whole.picture);
        for (size_t cut = 0; cut < c.bytes.size(); ++cut) {
            // The prefix is copied into a buffer of its own length, so the bytes after the cut are
            // not lying there to be read by mistake. The loop starts at 0, the empty file, and
            // stops one byte short of the whole.
            Bytes part(c.bytes.begin(), c.bytes.begin() + static_cast<long>(cut));
            Decoded d = decode(part);
            EXPECT_EQ(d.result, -1) << "cut at " << cut;
            EXPECT_FALSE(d.reason.empty());
            if (d.result == 0) kit_decoded_free(&d.picture);
        }
    }
}

// Overwrites four bytes in a copy, so one good file serves many cases and calls can be nested to
// change several fields.
Bytes with_le32(Bytes bytes, size_t at, uint32_t value) {
    put32(bytes, at, value);
    return bytes;
}

TEST(KitDecode, SizesOutOfBoundsAreRefusedBeforeAnythingIsAllocated) {
    const Pixels four = solid(2, 2, 0xff336699);
    const Bytes bgra = make_bgra(2, 2, four);
    const Bytes dds = make_dds_rgba(2, 2, four);
    const Bytes bmp = make_bmp(2, 2, four);
    // The reason pins down which check refuses a file, and so their order. BGRA at 8192 x 8192
    // passes the side limit that 8193 fails, and its 16 bytes of pixels are far too few, yet the
    // answer is the pixel limit: that is tested before the file's length.
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"BGRA width 0", with_le32(bgra, 4, 0), "width or height is 0"},
        {"BGRA height 0", with_le32(bgra, 8, 0), "width or height is 0"},
        {"BGRA width 8193", with_le32(bgra, 4, 8193), "width or height too large"},
        {"BGRA 8192 x 8192", with_le32(with_le32(bgra, 4, 8192), 8, 8192), "picture too large"},
        {"BGRA larger than the file", with_le32(bgra, 8, 3), "BGRA sizes exceed the file"},
        {"DDS width 0", with_le32(dds, 16, 0), "width or height is 0"},
        {"DDS height 20000", with_le32(dds, 12, 20000), "width or height too large"},
        {"DDS larger than the file", with_le32(dds, 12, 3), "DDS sizes exceed the file"},
        {"DDS header size", with_le32(dds, 4, 100), "corrupt DDS header"},
        {"DDS other compression", with_le32(with_le32(dds, 80, 4), 84, 0x30315844), "unsupported DDS compression"},
        {"BMP larger than the file", with_le32(bmp, 22, 9), "BMP sizes exceed the file"},
        {"BMP pixels past the end", with_le32(bmp, 10, 4000), "BMP header exceeds the file"},
        {"BMP width 0", with_le32(bmp, 18, 0), "width or height is 0"},
        // The host's formats: their stated size is checked before the host decodes anything.
        {"PNG 8192 x 8192", make_png_two_tone(8192, 8192, 0, ~0u), "picture too large"},
        {"PNG 8193 wide", make_png_two_tone(8193, 1, 0, ~0u), "width or height too large"},
        {"PNG one row past the limit", make_png_two_tone(4096, 2049, ~0u, ~0u), "picture too large"},
        {"BMP of RLE rows 8192 x 8192", with_le32(with_le32(with_le32(bmp, 18, 8192), 22, 8192), 30, 1),
         "picture too large"},
        {"JPEG 101 scans", make_progressive_jpeg(16, 16, 100), "JPEG file of more scans than any encoder writes"},
        {"JPEG 5000 scans", make_progressive_jpeg(8192, 8, 4999), "JPEG file of more scans than any encoder writes"},
        {"unknown", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "unknown picture format"},
        {"empty", Bytes{}, "empty file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode(c.bytes);
        EXPECT_EQ(d.result, -1);
        EXPECT_EQ(d.reason, c.reason);
    }
    // At the limits: the most pixels a picture may have, and the most scans.
    Decoded widest = decode(make_png_two_tone(4096, 2048, ~0u, ~0u));
    EXPECT_EQ(widest.result, 0) << widest.reason;
    // 4096 * 2048 = 8388608 pixels is exactly the limit; the 4096 x 2049 case above is one row
    // over.
    EXPECT_EQ(size_t(widest.picture.w) * widest.picture.h, KitMaxPicturePixels);
    kit_decoded_free(&widest.picture);
    // The argument counts AC scans and the file has one DC scan besides, so passing the limit less
    // one gives a file of exactly the limit.
    Decoded scans = decode(make_progressive_jpeg(16, 16, KitMaxJpegScans - 1));
    EXPECT_EQ(scans.result, 0) << scans.reason;
    EXPECT_EQ(scans.picture.w, 16);
    kit_decoded_free(&scans.picture);
    // The host refuses a JPEG of too many scans by itself, whoever calls it.
    for (int ac_scans : {HostMaxJpegScans - 1, HostMaxJpegScans}) {
        const Bytes jpeg = make_progressive_jpeg(16, 16, ac_scans);
        HostImage image{};
        EXPECT_EQ(host_image_decode(jpeg.data(), jpeg.size(), 64, 64 * 64 * 4, &image),
                  ac_scans < HostMaxJpegScans ? 0 : -1)
            << ac_scans;
        host_image_free(&image);
    }
    // Too many pixels for the host decoder's budget as well.
    Decoded big_png = decode(make_png(64, 64, solid(64, 64, 0xffffffff)), KitMaxPictureSide, 64 * 64 * 4 - 1);
    EXPECT_EQ(big_png.result, -1);
}

TEST(KitDecode, ShiftJisCutNeverSplitsACharacter) {
    // "aあい" in Shift-JIS: a, 82 a0, 82 a2.
    const char text[] = "a\x82\xa0\x82\xa2";
    // A length that ends between the two bytes of a character falls back to its start: 2 becomes 1
    // and 4 becomes 3. Lengths already on a boundary, 0 and the full 5 included, stay as they are.
    struct Case {
        size_t len, kept;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}};
    for (const Case& c : cases) EXPECT_EQ(kit_sjis_cut(text, c.len), c.kept) << c.len;
}

}  // namespace
