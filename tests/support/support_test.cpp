// The shared helpers where a fault would not show in the tests that use them: folders left behind, a test
// run in the wrong folder, a failed write or a broken text taken for a good one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "files.h"
#include "text.h"

namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, IsNewUnderTmpAndGoesWithAllItHolds) {
    // Declared outside the block, so the path can still be checked after the folder's destructor
    // has run.
    fs::path made;
    {
        // The same prefix twice: only the part that mkdtemp fills in can make the names differ.
        const ScratchFolder one("support-test"), two("support-test");
        made = one.path();
        EXPECT_NE(one.path(), two.path());
        EXPECT_EQ(one.path().parent_path(), "/tmp");
        EXPECT_EQ(one.path().filename().string().rfind("support-test-", 0), 0u) << one.path();
        EXPECT_TRUE(fs::is_empty(one.path()));
        // A nested file, so that removal has to go down through folders that are not empty.
        fs::create_directories(made / "a" / "b");
        write_text_file(made / "a" / "b" / "c.txt", "c");
    }
    EXPECT_FALSE(fs::exists(made));
}

TEST(WorkingFolder, ComesBackToTheFolderBeforeEvenWhenItWasRenamed) {
    const fs::path start = fs::current_path();
    const ScratchFolder scratch("support-test");
    // Both folders lie inside scratch, which is declared before the working folders and so is
    // removed only after they have been left.
    fs::create_directories(scratch.path() / "before");
    fs::create_directories(scratch.path() / "inner");
    {
        const WorkingFolder into_before(scratch.path() / "before");
        {
            const WorkingFolder inside(scratch.path() / "inner");
            // equivalent compares the folders themselves, not their spelling, so a symbolic link
            // on the way does not matter.
            EXPECT_TRUE(fs::equivalent(fs::current_path(), scratch.path() / "inner"));
            // Renames the folder that inside has to return to. Its old path is gone by then, so
            // only the open descriptor leads back.
            fs::rename(scratch.path() / "before", scratch.path() / "renamed");
        }
        EXPECT_TRUE(fs::equivalent(fs::current_path(), scratch.path() / "renamed"));
    }
    EXPECT_TRUE(fs::equivalent(fs::current_path(), start));

    const FreshWorkingFolder fresh("support-test");
    EXPECT_TRUE(fs::equivalent(fs::current_path(), fresh.path()));
}

TEST(Files, WhatTheSystemRefusesIsAnErrorNamingThePath) {
    const fs::path start = fs::current_path();
    const ScratchFolder scratch("support-test");
    // The parent does not exist either, so creating the file fails as well as opening it.
    const fs::path missing = scratch.path() / "missing" / "file";
    // Gives the message of the error, or an empty string when nothing was thrown. The path is not
    // found in an empty string, so a call that wrongly succeeds fails the check.
    const auto message_of = [](const auto& call) -> std::string {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    };
    EXPECT_NE(message_of([&] { write_file(missing, Bytes{1}); }).find(missing.string()), std::string::npos);
    EXPECT_NE(message_of([&] { read_file(missing); }).find(missing.string()), std::string::npos);
    EXPECT_NE(message_of([&] { WorkingFolder into(missing); }).find(missing.string()), std::string::npos);
    // A folder that could not be entered must leave the working folder as it was.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), start));

    // The 0 in the middle would show a copy that stops at the end of a C string.
    write_file(scratch.path() / "b", Bytes{1, 0, 2});
    EXPECT_EQ(read_file(scratch.path() / "b"), (Bytes{1, 0, 2}));
    write_text_file(scratch.path() / "b", "x");  // replaces, never appends
    EXPECT_EQ(read_text_file(scratch.path() / "b"), "x");
}

TEST(Text, ShiftJisAndUtf8ConvertBothWaysAndRefuseBrokenText) {
    struct Case {
        std::string sjis;
        const char8_t* utf8_text;
    };
    // Every pair is checked in both directions, so a text belongs here only if each form converts
    // back to the other exactly. The path also shows that the byte 0x5c stays a backslash.
    const Case cases[] = {
        {"", u8""},           {"image\\a.btr", u8"image\\a.btr"}, {"\x83\x7d\x83\x82\x83\x93", u8"マモン"},
        {"\x81\x60", u8"～"},  // code page 932's wave dash, not JIS's
        {"\xb1", u8"ｱ"},       // a half-width katakana, one byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.utf8_text));
        EXPECT_EQ(sjis_to_utf8(c.sjis), utf8(c.utf8_text));
        EXPECT_EQ(utf8_to_sjis(utf8(c.utf8_text)), c.sjis);
    }
    EXPECT_THROW(sjis_to_utf8("a\x83"), std::invalid_argument);  // a lead byte cut off
    // The first two bytes of a three-byte UTF-8 character.
    EXPECT_THROW(utf8_to_sjis("\xe3\x83"), std::invalid_argument);
    EXPECT_THROW(utf8_to_sjis(utf8(u8"😀")), std::invalid_argument);  // nothing in code page 932 for it
}

}  // namespace
