/*
 * Runs the winbase folder calls for real and checks where the process ends up. The working folder
 * is process-wide state, so the fixture records it before each test and restores it afterwards,
 * and each table row starts by going back to it. Where spellings may differ, folders are compared
 * by device and inode.
 */
#include "program_folder.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "files.h"

namespace {

std::string current_folder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // A path that cannot be examined gives false, even when compared with itself.
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A scratch folder, and the working folder put back afterwards.
class ProgramFolder : public ::testing::Test {
  protected:
    void SetUp() override { start = current_folder(); }
    void TearDown() override { ASSERT_EQ(chdir(start.c_str()), 0); }
    const ScratchFolder folder{"program_folder"};
    // Members initialise in declaration order, so folder must stay above this line.
    const std::string scratch = folder.path();
    std::string start;
};

TEST_F(ProgramFolder, EntersTheFolderThatHoldsTheProgram) {
    const std::string spaced = scratch + "/ゲーム の folder";
    ASSERT_EQ(mkdir(spaced.c_str(), 0700), 0);
    struct Case {
        std::string program, folder;
    } cases[] = {
        {spaced + "/Gorvane", spaced},
        {scratch + "/Tilvex", scratch},
        {"/Gorvane", "/"},
        {"Gorvane", start},  // a bare name: the current folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ASSERT_EQ(chdir(start.c_str()), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(winbase_enter_folder_of(c.program.c_str()), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(same_file(current_folder(), c.folder)) << current_folder();
    }
}

TEST_F(ProgramFolder, AFolderThatCannotBeEnteredIsReportedAndChangesNothing) {
    write_text_file(scratch + "/plain", "not a folder");
    // A single component of PATH_MAX letters is too long whatever is on disk. Its row looks only
    // for the first few letters, so a message that shortens the path still passes.
    const std::string too_long = scratch + "/" + std::string(PATH_MAX, 'a') + "/Gorvane";
    struct Case {
        std::string program, named, reason;
    } cases[] = {
        {scratch + "/missing/Gorvane", scratch + "/missing", std::strerror(ENOENT)},
        {scratch + "/plain/Gorvane", scratch + "/plain", std::strerror(ENOTDIR)},
        {too_long, scratch + "/aaa", std::strerror(ENAMETOOLONG)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_EQ(chdir(start.c_str()), 0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(winbase_enter_folder_of(c.program.c_str()), -1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(current_folder(), start);
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        // The first newline must be the last character: "abc\n" gives 3 on both sides. An empty
        // message would also match, as both sides become npos, but the two searches above reject
        // it.
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    }
}

TEST_F(ProgramFolder, FindsTheRunningProgramAndEntersItsFolder) {
    char path[PATH_MAX];
    ASSERT_EQ(winbase_program_path(program_invocation_name, path, sizeof path), 0);
    EXPECT_EQ(path[0], '/');
    EXPECT_TRUE(same_file(path, program_invocation_name)) << path;

    // From here a relative invocation name such as ./tests no longer resolves by itself, yet the
    // program must still be found.
    ASSERT_EQ(chdir(scratch.c_str()), 0);
    ASSERT_EQ(winbase_enter_program_folder(program_invocation_name), 0);
    const std::string folder = std::string(path).substr(0, std::string(path).rfind('/'));
    EXPECT_TRUE(same_file(current_folder(), folder)) << current_folder();
}

TEST_F(ProgramFolder, AProgramPathThatDoesNotFitIsRefused) {
    char path[PATH_MAX];
    path[0] = 'x';
    errno = 0;
    EXPECT_EQ(winbase_program_path(program_invocation_name, path, 4), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
    // The two failures set different codes, so an errno left over from the previous call cannot
    // satisfy the next check.
    EXPECT_EQ(winbase_program_path(program_invocation_name, path, 0), -1);
    EXPECT_EQ(errno, EINVAL);
}

}  // namespace
