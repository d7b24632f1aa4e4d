#include <gtest/gtest.h>

#include <cstring>

#include "host_font.h"

namespace {
int inked(const uint8_t* bitmap, const HostGlyph& glyph) {
    int count = 0;
    for (int i = 0; i < glyph.w * glyph.h; ++i) count += bitmap[i];
    return count;
}
}  // namespace

// The machine's Japanese gothic stands in for the default face, at 16 pixels: full-width and half-width
// characters take 16 and 8 pixels, and their one-colour bitmaps stay inside the line.
TEST(HostFont, OpensTheJapaneseGothicAndRendersBothWidths) {
    HostFontFace face{};
    ASSERT_EQ(host_font_open(&face), HostFontReady);
    EXPECT_NE(std::strstr(face.family, "IPAGothic"), nullptr) << face.family;
    EXPECT_EQ(face.pixel_size, 16);
    EXPECT_GT(face.ascent, 8);
    EXPECT_LE(face.ascent, 16);
    struct Case {
        uint32_t code;
        int advance;
    };
    for (const Case& c : {Case{0x3042, 16}, Case{0x5931, 16}, Case{'W', 8}, Case{'!', 8}}) {
        uint8_t bitmap[64 * 64];
        std::memset(bitmap, 7, sizeof bitmap);
        HostGlyph glyph{};
        ASSERT_TRUE(host_font_render(c.code, &glyph, bitmap, sizeof bitmap)) << c.code;
        EXPECT_EQ(glyph.advance, c.advance) << c.code;
        EXPECT_GT(inked(bitmap, glyph), 4) << c.code;
        for (int i = 0; i < glyph.w * glyph.h; ++i) ASSERT_LE(bitmap[i], 1) << c.code;
        EXPECT_LE(glyph.top, face.ascent + 1) << c.code;
        EXPECT_GE(glyph.left, 0) << c.code;
        EXPECT_LE(glyph.left + glyph.w, c.advance + 1) << c.code;
    }
    host_font_close();
}

TEST(HostFont, ABitmapThatDoesNotFitIsRefused) {
    ASSERT_EQ(host_font_open(nullptr), HostFontReady);
    uint8_t bitmap[16];
    HostGlyph glyph{};
    EXPECT_FALSE(host_font_render(0x3042, &glyph, bitmap, sizeof bitmap));
    host_font_close();
}

// Two holders (the kit's texts and a message box): the font stays until the last one lets go.
TEST(HostFont, StaysOpenUntilTheLastHolderCloses) {
    uint8_t bitmap[64 * 64];
    HostGlyph glyph{};
    ASSERT_EQ(host_font_open(nullptr), HostFontReady);
    ASSERT_EQ(host_font_open(nullptr), HostFontReady);
    host_font_close();
    EXPECT_TRUE(host_font_render('A', &glyph, bitmap, sizeof bitmap));
    host_font_close();
    EXPECT_FALSE(host_font_render('A', &glyph, bitmap, sizeof bitmap));
    host_font_close();  // one close too many changes nothing
    ASSERT_EQ(host_font_open(nullptr), HostFontReady);
    EXPECT_TRUE(host_font_render('A', &glyph, bitmap, sizeof bitmap));
    host_font_close();
}
