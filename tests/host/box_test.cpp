// The message box's picture: how its text is cut into lines and where everything is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "host_box.h"
#include "host_font.h"

namespace {

// Holds the font open for the whole of each test, as the layout needs glyph widths and the drawing
// needs glyph bitmaps. The font counts its holders, so the close in TearDown must match the open
// in SetUp.
class BoxTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(host_font_open(nullptr), HostFontReady); }
    void TearDown() override { host_font_close(); }

    // Turns the layout's line ranges back into strings. Start and length are byte offsets, not
    // character counts, so the text must be the same one the layout was made from; substr throws
    // if a start lies past its end.
    static std::vector<std::string> lines_of(const HostBoxLayout& layout, const std::string& text) {
        std::vector<std::string> lines;
        for (int i = 0; i < layout.line_count; ++i)
            lines.push_back(text.substr(layout.lines[i].start, layout.lines[i].length));
        return lines;
    }
};

// Three half-width letters and twelve full-width characters, which the width check below relies
// on.
const std::string warning = "bmpのロードに失敗しました。";

TEST_F(BoxTest, TheWarningFitsOnOneLineBesideItsIcon) {
    HostBoxLayout layout{};
    host_box_layout(warning.c_str(), HostIconWarning, &layout);
    ASSERT_EQ(layout.line_count, 1);
    EXPECT_EQ(lines_of(layout, warning)[0], warning);
    // 3 letters of 8 pixels and 12 characters of 16 give 24 + 192 = 216 pixels.
    EXPECT_EQ(layout.lines[0].width, 3 * 8 + 12 * 16);
    EXPECT_GT(layout.text_x, layout.icon_x + 32);
    // At least 20 pixels stay free to the right of the text.
    EXPECT_LE(layout.text_x + layout.lines[0].width, layout.w - 20);
    // The OK button lies inside the box, below the text.
    EXPECT_GE(layout.button_x, 0);
    EXPECT_LE(layout.button_x + layout.button_w, layout.w);
    EXPECT_GT(layout.button_y, layout.text_y + layout.line_height);
    EXPECT_LE(layout.button_y + layout.button_h, layout.h);
}

// However a text is cut, no line is wider than the box allows, and nothing is lost but the spaces and
// line ends it was cut at.
TEST_F(BoxTest, LongTextsWrapInsideTheBox) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> expected;  // empty: only the rules are checked
    };
    // Sixteen full-width characters to a sentence, 256 pixels each time and 1536 in all, with no
    // space to cut at, so the cuts must fall between characters.
    std::string japanese;
    for (int i = 0; i < 6; ++i) japanese += "ウィンドウの作成に失敗しました。";
    // The expected cuts follow from the pixel widths. Of 60 letters at 8 pixels, 45 make 360
    // pixels and the other 15 go to the next line. In the punctuation case 22 letters and 11 kana
    // take 176 + 176 = 352 pixels, and the full stop brings the first line to 368.
    const Case cases[] = {
        {"japanese", japanese, {}},
        {"words",
         "The picture folder could not be read, so the game goes on without some of its pictures and shows "
         "white where they would be.",
         {}},
        {"line ends", "one\ntwo\r\nthree", {"one", "two\r", "three"}},
        {"a word longer than a line", std::string(60, 'x'), {std::string(45, 'x'), std::string(15, 'x')}},
        // "。" would start the second line: it stays at the end of the first, past the width.
        {"punctuation stays",
         std::string(22, 'x') + "あいうえおかきくけこさ。しす",
         {std::string(22, 'x') + "あいうえおかきくけこさ。", "しす"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name);
        HostBoxLayout layout{};
        host_box_layout(c.text.c_str(), HostIconNone, &layout);
        const std::vector<std::string> lines = lines_of(layout, c.text);
        if (!c.expected.empty()) {
            EXPECT_EQ(lines, c.expected);
        }
        // The lines put end to end are compared with the source text, which shows both lost and
        // doubled characters.
        std::string joined, original;
        for (int i = 0; i < layout.line_count; ++i) {
            // The extra 16 pixels leave room for one full-width mark kept at the end of a full
            // line.
            EXPECT_LE(layout.lines[i].width, HostBoxMaxTextWidth + 16) << lines[i];
            EXPECT_LE(layout.text_x + layout.lines[i].width, layout.w) << lines[i];
            // rfind with position 0 looks at the start of the string alone, so it gives 0 just
            // when the line begins with the mark.
            EXPECT_NE(lines[i].rfind("。", 0), 0u) << "a line starts with 。: " << lines[i];
            EXPECT_TRUE(lines[i].empty() || (lines[i].front() != ' ' && lines[i].back() != ' ')) << lines[i];
            joined += lines[i];
        }
        // A carriage return is not dropped here, because the layout leaves it at the end of its
        // line, as in "two\r".
        for (char ch : c.text) {
            if (ch != ' ' && ch != '\n') original += ch;
        }
        // Spaces between words inside a line survive the cutting while those at a cut do not, so
        // they are taken out of both sides before comparing.
        std::string joined_without_spaces;
        for (char ch : joined) {
            if (ch != ' ') joined_without_spaces += ch;
        }
        EXPECT_EQ(joined_without_spaces, original);
        // 20 pixels above the text, 20 below it and 44 for the button's strip: two lines give 84 +
        // 2 * line_height. There is no icon here that could ask for more height.
        EXPECT_EQ(layout.h, 20 + layout.line_count * layout.line_height + 20 + 44);
    }
}

TEST_F(BoxTest, LinesPastTheLimitAreLeftOut) {
    std::string text;
    // Ten lines more than the layout can hold; the count must stop at the limit and not run past
    // the lines array.
    for (int i = 0; i < HostBoxMaxLines + 10; ++i) text += "line\n";
    HostBoxLayout layout{};
    host_box_layout(text.c_str(), HostIconError, &layout);
    EXPECT_EQ(layout.line_count, HostBoxMaxLines);
}

// Every glyph lands inside its line, nothing spills into the rest of the white area, and each line,
// the icon and the button show.
TEST_F(BoxTest, DrawsTheTextOnlyWhereItsLinesAre) {
    const std::string text = warning + "\n" + "second line";
    HostBoxLayout layout{};
    host_box_layout(text.c_str(), HostIconWarning, &layout);
    // The buffer starts in a colour the box does not use, so a pixel that still has it afterwards
    // was never drawn.
    std::vector<uint32_t> pixels(static_cast<size_t>(layout.w) * layout.h, 0x123456);
    host_box_draw(layout, text.c_str(), false, pixels.data());
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * layout.w + x]; };
    // The right and bottom edges are outside: with left 10 and w 5, x runs from 10 to 14.
    auto inside = [](int x, int y, int left, int top, int w, int h) {
        return x >= left && x < left + w && y >= top && y < top + h;
    };
    std::vector<int> inked(layout.line_count, 0);
    int icon_pixels = 0, stray = 0;
    for (int y = 0; y < layout.h; ++y) {
        for (int x = 0; x < layout.w; ++x) {
            ASSERT_NE(at(x, y), 0x123456u) << "not drawn at " << x << "," << y;
            // The icon and the button are set aside before ink is counted, since their own black
            // pixels would otherwise count as stray text.
            if (inside(x, y, layout.icon_x, layout.icon_y, 32, 32)) {
                icon_pixels += at(x, y) != 0xffffff;
                continue;
            }
            if (inside(x, y, layout.button_x, layout.button_y, layout.button_w, layout.button_h)) continue;
            // Pure black alone counts as ink, so the background and other colours pass.
            if (at(x, y) != 0x000000) continue;
            bool in_a_line = false;
            for (int i = 0; i < layout.line_count; ++i) {
                if (inside(x, y, layout.text_x, layout.text_y + i * layout.line_height, layout.lines[i].width,
                           layout.line_height)) {
                    ++inked[i];
                    in_a_line = true;
                }
            }
            stray += in_a_line ? 0 : 1;
        }
    }
    EXPECT_EQ(stray, 0);
    EXPECT_GT(inked[0], 200);
    EXPECT_GT(inked[1], 50);
    EXPECT_GT(icon_pixels, 300);
    // The button's label.
    int label = 0;
    // Two pixels are left out on each side so that the button's edge is not counted as part of its
    // label.
    for (int y = layout.button_y + 2; y < layout.button_y + layout.button_h - 2; ++y) {
        for (int x = layout.button_x + 2; x < layout.button_x + layout.button_w - 2; ++x) label += at(x, y) == 0;
    }
    EXPECT_GT(label, 20);
}

TEST_F(BoxTest, APressedButtonLooksDifferent) {
    HostBoxLayout layout{};
    host_box_layout(warning.c_str(), HostIconWarning, &layout);
    std::vector<uint32_t> up(static_cast<size_t>(layout.w) * layout.h), down(up.size());
    host_box_draw(layout, warning.c_str(), false, up.data());
    host_box_draw(layout, warning.c_str(), true, down.data());
    // Three pixels in from the button's top left corner, not its middle: past the edge, on the
    // face whose colour is compared. The box's own corner must stay the same in both pictures.
    const size_t centre = static_cast<size_t>(layout.button_y + 3) * layout.w + layout.button_x + 3;
    EXPECT_NE(up[centre], down[centre]);
    EXPECT_EQ(up[0], down[0]);
}

TEST_F(BoxTest, TheButtonAndTheKeysThatPressIt) {
    HostBoxLayout layout{};
    host_box_layout(warning.c_str(), HostIconWarning, &layout);
    const int left = layout.button_x, top = layout.button_y;
    // The last column and row that still belong to the button. With left 100 and a width of 75, x
    // = 174 is on it and 175 is not.
    const int right = left + layout.button_w - 1, bottom = top + layout.button_h - 1;
    struct Point {
        int x, y;
        bool on;
    };
    for (const Point& p : {Point{left, top, true}, Point{right, bottom, true}, Point{left - 1, top, false},
                           Point{right + 1, bottom, false}, Point{left, top - 1, false},
                           Point{right, bottom + 1, false}, Point{layout.text_x, layout.text_y, false}}) {
        EXPECT_EQ(host_box_on_button(layout, p.x, p.y), p.on) << p.x << "," << p.y;
    }
    struct Key {
        int virtual_key;
        bool closes;
    };
    // Enter, Space and Escape close the box. A letter, Tab, the left arrow and 0, which is no key,
    // leave it open.
    for (const Key& k : {Key{0x0d, true}, Key{0x20, true}, Key{0x1b, true}, Key{'Z', false}, Key{0x09, false},
                         Key{0x25, false}, Key{0, false}}) {
        EXPECT_EQ(host_box_closing_key(k.virtual_key), k.closes) << k.virtual_key;
    }
}

TEST(Utf8, CodePointsAndMalformedBytes) {
    struct Case {
        const char* text;
        std::vector<uint32_t> codes;
    };
    // A broken sequence gives one 0xfffd however many of its bytes were there, and a good byte
    // after it is still read. For a sound one, E3 82 A8 gives 3 << 12 | 2 << 6 | 0x28 = 0x30a8.
    // The literals before "A" and "B" are split because a hex escape would take those letters as
    // further digits.
    const Case cases[] = {
        {"A", {'A'}},
        {"\xc3\xa9", {0xe9}},
        {"エ", {0x30a8}},
        {"\xf0\x9f\x98\x80", {0x1f600}},
        {"\xe3\x81", {0xfffd}},  // cut short at the end
        {"\xe3"
         "A",
         {0xfffd, 'A'}},  // a lead byte without its trail
        {"\xff"
         "B",
         {0xfffd, 'B'}},     // never a lead byte
        {"\x80", {0xfffd}},  // a lone trail byte
    };
    for (const Case& c : cases) {
        // The decoder moves p itself, and the loop ends at the terminating zero. A sequence cut
        // short must therefore stop in front of that zero, or the loop would read past the string.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(c.text);
        std::vector<uint32_t> got;
        while (*p != 0) got.push_back(host_utf8_next(&p));
        EXPECT_EQ(got, c.codes) << c.text;
    }
}

}  // namespace
