/*
 * Checks how the host turns Shift-JIS bytes into UTF-8 text, measures one character and rewrites
 * game paths. Two helpers run the calls on a local buffer and hand back a string, so tables of
 * cases can compare whole results. Tests of cut input and small buffers call the host directly,
 * because they need the returned length and the bytes left behind. Expected texts are plain
 * literals, so the compiler must store them as UTF-8.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host.h"

namespace {
// out_size may be 1 to 256: more would overrun out, and with 0 no NUL is written to end the string
// read back.
std::string to_utf8(const std::string& sjis, size_t out_size = 256) {
    char out[256];
    const size_t length = host_sjis_to_utf8(sjis.data(), sjis.size(), out, out_size);
    // The returned length leaves out the NUL and must agree with where the text ends.
    EXPECT_EQ(length, std::string(out).size());
    return out;
}

std::string path_of(const char* sjis) {
    char out[256];
    host_game_path(sjis, out, sizeof out);
    return out;
}
}  // namespace

TEST(ShiftJis, ConvertsTextAndReplacesOnlyTheBadBytes) {
    struct Case {
        const char* name;
        std::string sjis;
        std::string utf8;
    };
    // A bad lead byte costs only itself: in 85 40 the 40 is read again and gives @. Literals are
    // split where a hex digit follows an escape, or "\x80b" would be one escape.
    const Case cases[] = {
        {"ascii", "Gorvane 1.0", "Gorvane 1.0"},
        {"backslash and tilde stay ascii", "a\\b~", "a\\b~"},
        {"kana", "\x83\x7d\x83\x82\x83\x93", "マモン"},
        {"kanji with 0x5c trail byte", "\x95\x5c\x83\x5c", "表ソ"},
        {"half-width katakana", "\xb1\xdd", "ｱﾝ"},
        {"error caption", "\x83\x47\x83\x89\x81\x5b", "エラー"},
        {"full-width space and letters", "\x81\x40\x82\x6c\x82\x72", "\u3000ＭＳ"},
        {"lone bytes without a character",
         "a\x80"
         "b\xa0"
         "c\xfd",
         "a\uFFFDb\uFFFDc\uFFFD"},
        {"lead byte before a space", "\x83 \x83\x7d", "\uFFFD マ"},
        {"lead byte before a control byte", std::string("\x83\x0a", 2), "\uFFFD\n"},
        {"lead byte cut off at the end", "ab\x83", "ab\uFFFD"},
        {"lead byte and unassigned trail", "\x85\x40z", "\uFFFD@z"},
    };
    for (const Case& c : cases) EXPECT_EQ(to_utf8(c.sjis), c.utf8) << c.name;
}

TEST(ShiftJis, StopsAtTheNulAndTheGivenLength) {
    // The length covers all five bytes, so only the NUL can end the text at two.
    EXPECT_EQ(to_utf8(std::string("ab\0cd", 5)), "ab");
    char out[16];
    EXPECT_EQ(host_sjis_to_utf8("\x83\x7d\x83\x82", 3, out, sizeof out), 6u);  // the cut second character
    EXPECT_STREQ(out, "マ\uFFFD");
    EXPECT_EQ(host_sjis_to_utf8(nullptr, 4, out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
}

TEST(ShiftJis, NeverOverrunsTheOutputNorSplitsACharacter) {
    char out[8];
    std::memset(out, 'x', sizeof out);
    // Three 3-byte characters need 10 bytes with the NUL; only two fit into 8.
    EXPECT_EQ(host_sjis_to_utf8("\x83\x7d\x83\x82\x83\x93", 6, out, 8), 6u);
    EXPECT_STREQ(out, "マモ");
    EXPECT_EQ(host_sjis_to_utf8("abc", 3, out, 3), 2u);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(host_sjis_to_utf8("abc", 3, out, 1), 0u);
    EXPECT_STREQ(out, "");
    // A size of 0 leaves no room even for the NUL, so this mark must survive the call.
    out[0] = 'x';
    EXPECT_EQ(host_sjis_to_utf8("abc", 3, out, 0), 0u);
    EXPECT_EQ(out[0], 'x');
}

TEST(ShiftJis, CharacterLength) {
    struct Case {
        std::string bytes;
        // Apart from bytes, so that a row can offer less than the string holds.
        size_t len;
        size_t expected;
    };
    const Case cases[] = {
        {"", 0, 0},         {"a", 1, 1},
        {"\x83\x7d", 2, 2}, {"\x83\x7d", 1, 1},  // never reads past len
        {"\x95\x5c", 2, 2}, {"\xe0\x40", 2, 2},
        {"\xfc\xfc", 2, 2}, {"\xb1\xdd", 2, 1},  // half-width katakana is one byte
        {"\x83\x0a", 2, 1},                      // not a trail byte
        {"\x83\x7f", 2, 1}, {"\xa0", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host_sjis_char_length(c.bytes.data(), c.len), c.expected) << testing::PrintToString(c.bytes);
    }
}

TEST(GamePath, TurnsBackslashesIntoSlashesButNotTrailBytes) {
    EXPECT_EQ(path_of("image\\\x83\x7d\x83\x82\x83\x93.btr"), "image/マモン.btr");
    EXPECT_EQ(path_of("Images\\Block_Grey.bmp"), "Images/Block_Grey.bmp");
    EXPECT_EQ(path_of("image\\\x83\x52\x83\x7d\x83\x93\x83\x68\x81\x51\x8a\xee\x96\x7b.btr"),
              "image/コマンド＿基本.btr");
    // Four bytes here are 0x5c, but two are the second halves of characters; only the other two
    // become slashes.
    EXPECT_EQ(path_of("a\\\x83\x5c\\\x95\x5c"), "a/ソ/表");
    EXPECT_EQ(path_of(""), "");
}
