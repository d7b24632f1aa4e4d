// Texts: where and how they are drawn, the 2048-byte cut, the font chosen.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "kit.h"
#include "kit_fixture.h"
#include "kit_record.h"
#include "text.h"

namespace {

using TextTest = StartedKitTest;

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    int lit = 0;
};

// Where pixels of the colour lie on the back buffer.
Box lit_box(uint16_t colour) {
    Box box;
    const uint16_t* screen = kit_record_back_buffer();
    for (int y = 0; y < KitScreenHeight; ++y) {
        for (int x = 0; x < KitScreenWidth; ++x) {
            if (screen[y * KitScreenWidth + x] == 0) continue;
            EXPECT_EQ(screen[y * KitScreenWidth + x], colour) << x << ", " << y;
            ++box.lit;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST_F(TextTest, DrawnInOneColourFromItsTopLeftCorner) {
    const int white = kit_get_color(255, 255, 255);
    struct Case {
        const char* sjis;
        int cells;  // half-width cells of 8 pixels
    } cases[] = {
        {"A", 1},
        {"\x97\x45\x8e\xd2", 4},                             // 勇者
        {"\x82\x67\x82\x6f\x81\x40-5\x81\x5e\x31\x32", 12},  // ＨＰ　-5／12
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        kit_clear_draw_target();
        EXPECT_EQ(kit_draw_formatted_text(100, 200, white, "%s", c.sjis), 0);
        Box box = lit_box(static_cast<uint16_t>(white));
        EXPECT_GT(box.lit, 5);
        EXPECT_GE(box.left, 100);
        EXPECT_LE(box.left, 104);
        EXPECT_GE(box.top, 200);
        EXPECT_LE(box.top, 204);
        EXPECT_LT(box.bottom, 216);
        EXPECT_LT(box.right, 100 + 8 * c.cells);
        EXPECT_GE(box.right, 100 + 8 * c.cells - 4);
    }
}

TEST_F(TextTest, FormatsPrintfStyleAndRecordsTheTextAsUtf8) {
    kit_draw_formatted_text(475, 225, 0, "\x82\x67\x82\x6f\x81\x40%d\x81\x5e%d", -3, 120);
    ASSERT_EQ(kit_record_pending_count(), 1);
    const KitDrawRecord* record = kit_record_pending_at(0);
    EXPECT_EQ(record->kind, KitDrawText);
    EXPECT_EQ(record->x, 475);
    EXPECT_EQ(record->y, 225);
    EXPECT_EQ(record->colour, 0);
    EXPECT_STREQ(record->text, utf8(u8"ＨＰ　-3／120"));
}

TEST_F(TextTest, ALongerTextIsCutToTheBufferAtACharacterBoundary) {
    struct Case {
        std::string prefix;
        size_t kept_characters;  // after the prefix
    } cases[] = {
        {"", 1023},   // 2046 bytes: the 1024th character would need bytes 2046 and 2047
        {"a", 1023},  // exactly 2047 bytes
        {"ab", 1022},
    };
    std::string long_text;
    for (int i = 0; i < 1500; ++i) long_text += "\x82\xa0";  // あ
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        kit_record_clear_pending();
        kit_draw_formatted_text(0, 0, 0, "%s%s", c.prefix.c_str(), long_text.c_str());
        ASSERT_EQ(kit_record_pending_count(), 1);
        std::string expected = c.prefix;
        for (size_t i = 0; i < c.kept_characters; ++i) expected += utf8(u8"あ");
        EXPECT_EQ(kit_record_pending_at(0)->text, expected);
    }
    kit_record_clear_pending();
    std::string ascii(5000, 'x');
    kit_draw_formatted_text(0, 0, 0, "%s", ascii.c_str());
    EXPECT_EQ(std::string(kit_record_pending_at(0)->text), std::string(2047, 'x'));
}

TEST_F(TextTest, ClippedAtTheScreenEdgesAndDarkenedByDrawBright) {
    const int white = kit_get_color(255, 255, 255);
    for (int x : {-1000, -5, 636}) {
        for (int y : {-10, 470, 1000}) {
            EXPECT_EQ(kit_draw_formatted_text(x, y, white, "%s", "WWWW"), 0);
        }
    }
    kit_clear_draw_target();
    kit_set_draw_bright(0, 255, 255);
    kit_draw_formatted_text(10, 10, white, "W");
    Box box = lit_box(0x07ff);
    EXPECT_GT(box.lit, 5);
}

// A text cut by an edge, or reaching the screen from far off it, shows exactly the part of its glyphs that
// lies on the screen.
TEST_F(TextTest, ACutTextShowsExactlyItsPixelsOnTheScreen) {
    const uint16_t white = static_cast<uint16_t>(kit_get_color(255, 255, 255));
    const std::string sample = "Wj\x82\xa0g";  // W, j, あ, g: 40 pixels wide
    kit_clear_draw_target();
    kit_draw_formatted_text(200, 200, white, "%s", sample.c_str());
    std::vector<std::pair<int, int>> lit;  // relative to the text's corner
    for (int y = 0; y < KitScreenHeight; ++y) {
        for (int x = 0; x < KitScreenWidth; ++x) {
            if (at(x, y) != 0) lit.emplace_back(x - 200, y - 200);
        }
    }
    ASSERT_GT(lit.size(), 40u);
    const std::string far_prefix(600, ' ');  // 4800 pixels of pen, nothing drawn
    struct Case {
        std::string text;
        int x, y;
        int drawn_x;  // where the sample lands
    };
    std::vector<Case> cases = {
        {sample, -13, 200, -13},
        {sample, 625, 200, 625},
        {sample, 200, -9, 200},
        {sample, 200, 470, 200},
        {sample, -13, -9, -13},
        {sample, 630, 472, 630},
        {sample, -40, 200, -40},
        {sample, 640, 200, 640},
        {far_prefix + sample, 200 - 4800, 200, 200},
        {far_prefix + sample, 625 - 4800, 10, 625},
        {sample + std::string(1500, ' ') + sample, 200, 200, 200},
        {sample, INT_MAX, INT_MAX, INT_MAX},
        {far_prefix + sample, INT_MIN, 200, INT_MIN},
    };
    // Every column and row of a glyph in turn on the first and the last of the screen.
    for (int d = 1; d <= 16; ++d) {
        cases.push_back({sample, -d, 100, -d});
        cases.push_back({sample, KitScreenWidth - d, 100, KitScreenWidth - d});
        cases.push_back({sample, 100, -d, 100});
        cases.push_back({sample, 100, KitScreenHeight - d, 100});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.size() << " bytes at " << c.x << ", " << c.y);
        kit_clear_draw_target();
        EXPECT_EQ(kit_draw_formatted_text(c.x, c.y, white, "%s", c.text.c_str()), 0);
        std::vector<uint16_t> expected(KitScreenWidth * KitScreenHeight, 0);
        for (const auto& [dx, dy] : lit) {
            const long long x = static_cast<long long>(c.drawn_x) + dx, y = static_cast<long long>(c.y) + dy;
            if (x >= 0 && x < KitScreenWidth && y >= 0 && y < KitScreenHeight) expected[y * KitScreenWidth + x] = white;
        }
        int wrong = 0;
        for (int i = 0; i < KitScreenWidth * KitScreenHeight; ++i) wrong += kit_record_back_buffer()[i] != expected[i];
        EXPECT_EQ(wrong, 0);
    }
}

// Bytes that are no Shift-JIS character draw as the replacement character, one per bad byte: a pair
// that cannot be converted stands for one, and its second byte starts the next character.
TEST_F(TextTest, BadBytesDrawAsTheyAreRecorded) {
    const uint16_t white = static_cast<uint16_t>(kit_get_color(255, 255, 255));
    auto drawn = [&](const char* sjis, std::string* recorded) {
        kit_clear_draw_target();
        kit_record_clear_pending();
        kit_draw_formatted_text(100, 100, white, "%s", sjis);
        *recorded = kit_record_pending_at(0)->text;
        return std::vector<uint16_t>(kit_record_back_buffer(), kit_record_back_buffer() + KitScreenWidth * 480);
    };
    struct Case {
        const char* sjis;
        const char* same_as;  // the same characters, with 0xa0 (never a character) for each replacement
        const char8_t* utf8;
    } cases[] = {
        {"\x85\x40", "\xa0@", u8"\ufffd@"},                     // a pair of no character
        {"\x82\x5aW", "\xa0ZW", u8"\ufffdZW"},                  // its second byte a letter
        {"\x85\x81\x40W", "\xa0\x81\x40W", u8"\ufffd\u3000W"},  // its second byte a lead byte
        {"\x82 W", "\xa0 W", u8"\ufffd W"},                     // a lead byte before no trail byte
        {"W\x80\xfdW", "W\xa0\xa0W", u8"W\ufffd\ufffdW"},       // single bytes of no character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.utf8));
        std::string recorded, recorded_same;
        const std::vector<uint16_t> pixels = drawn(c.sjis, &recorded);
        const std::vector<uint16_t> same = drawn(c.same_as, &recorded_same);
        EXPECT_EQ(recorded, utf8(c.utf8));
        EXPECT_EQ(recorded_same, recorded);
        EXPECT_TRUE(pixels == same);
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), white), 10);
    }
}

TEST_F(TextTest, TheFontIsChosenAtFirstUseAndLogged) {
    EXPECT_EQ(log_text().find("font: "), std::string::npos);
    kit_draw_formatted_text(0, 0, 0, "x");
    const std::string log = log_text();
    // No "ＭＳ ゴシック" here: the Japanese gothic stands in.
    EXPECT_NE(log.find("font: "), std::string::npos) << log;
    EXPECT_NE(log.find("IPAGothic"), std::string::npos) << log;
}

TEST_F(TextTest, NoFormatIsAFailure) {
    EXPECT_EQ(kit_draw_formatted_text(0, 0, 0, nullptr), -1);
    EXPECT_NE(log_text().find("kit_draw_formatted_text: no format"), std::string::npos);
}

}  // namespace
