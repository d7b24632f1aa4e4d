#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "files.h"
#include "host.h"

namespace {
namespace fs = std::filesystem;

// A folder of this user's in which no file can be made, even by root.
constexpr const char* UnwritableFolder = "/proc/self/fdinfo";

// The child inherits the parent's table of handles but none of its locks: start afresh.
void forget_inherited_locks() {
    for (int handle = 0; handle < 64; ++handle) host_instance_release(handle);
}

// What host_instance_acquire answers in another process: a handle (>= 0) or a failure code. With hold,
// a child that took the key keeps it until stopped, and is left in *holder.
int acquire_in_child(const std::string& key, bool hold = false, pid_t* holder = nullptr) {
    int answer[2];
    if (pipe(answer) != 0) return -100;
    const pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        forget_inherited_locks();
        const int result = host_instance_acquire(key.c_str(), nullptr, 0);
        if (write(answer[1], &result, sizeof result) != sizeof result) _exit(2);
        while (hold && result >= 0) pause();
        _exit(0);
    }
    close(answer[1]);
    int result = -100;
    if (read(answer[0], &result, sizeof result) != sizeof result) result = -100;
    close(answer[0]);
    if (hold && result >= 0) {
        *holder = child;
    } else {
        waitpid(child, nullptr, 0);
    }
    return result;
}

// A child process that holds the key until stopped; -1 if it could not take it.
pid_t start_holder(const std::string& key) {
    pid_t holder = -1;
    acquire_in_child(key, true, &holder);
    return holder;
}

void stop(pid_t child) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Each test gets a session folder and a temporary folder of its own, so runs side by side never meet,
// and each can spoil them as its case needs.
class InstanceLock : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch.emplace("instance_test");
        root = scratch->path();
        session = root / "session";
        temporary = root / "tmp";
        fs::create_directory(session);
        fs::create_directory(temporary);
        fs::permissions(session, fs::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", session.c_str(), 1);
        setenv("TMPDIR", temporary.c_str(), 1);
        fallback = temporary / ("gorvane-tilvex-" + std::to_string(getuid()));
    }
    void TearDown() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        scratch.reset();
    }
    // The lock files in a folder.
    static int lock_files_in(const fs::path& folder) {
        std::error_code error;
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder, error))
            count += entry.path().extension() == ".lock" ? 1 : 0;
        return count;
    }
    // This process takes the key; another is refused until this one lets go.
    static void expect_one_holder(const std::string& key) {
        const int handle = host_instance_acquire(key.c_str(), nullptr, 0);
        ASSERT_GE(handle, 0);
        EXPECT_EQ(acquire_in_child(key), HostInstanceHeld);
        host_instance_release(handle);
        EXPECT_GE(acquire_in_child(key), 0);
    }

    std::optional<ScratchFolder> scratch;
    fs::path root, session, temporary, fallback;
};

TEST_F(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    const int handle = host_instance_acquire("KRVM|Tilvex", nullptr, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(host_instance_acquire("KRVM|Tilvex", nullptr, 0), HostInstanceHeld);  // this process already does
    EXPECT_EQ(acquire_in_child("KRVM|Tilvex"), HostInstanceHeld);
    EXPECT_EQ(host_instance_acquire("KRVM|Tilvex", nullptr, 0), HostInstanceHeld);  // still held after the look

    const int other_handle = host_instance_acquire("Gorvane", nullptr, 0);
    EXPECT_GE(other_handle, 0);  // another key is another lock
    host_instance_release(other_handle);

    host_instance_release(handle);
    const pid_t holder = start_holder("KRVM|Tilvex");
    ASSERT_GT(holder, 0);
    EXPECT_EQ(host_instance_acquire("KRVM|Tilvex", nullptr, 0), HostInstanceHeld);
    stop(holder);
    EXPECT_EQ(lock_files_in(session), 2);
    EXPECT_FALSE(fs::exists(fallback));  // a usable session folder needs no other
}

TEST_F(InstanceLock, KilledHolderFreesTheKey) {
    const pid_t holder = start_holder("Gorvane");
    ASSERT_GT(holder, 0);
    EXPECT_EQ(host_instance_acquire("Gorvane", nullptr, 0), HostInstanceHeld);
    EXPECT_EQ(acquire_in_child("Gorvane"), HostInstanceHeld);
    stop(holder);
    const int handle = host_instance_acquire("Gorvane", nullptr, 0);
    EXPECT_GE(handle, 0);
    host_instance_release(handle);
}

// A session folder that cannot hold the lock is passed over for a folder of this user's own in the
// temporary folder, never taken for another copy's lock.
TEST_F(InstanceLock, AnUnusableSessionFolderFallsBackToAPrivateFolder) {
    struct Case {
        const char* name;
        void (*spoil)(const fs::path& session);
    };
    const Case cases[] = {
        {"not set", [](const fs::path&) { unsetenv("XDG_RUNTIME_DIR"); }},
        {"not writable", [](const fs::path&) { setenv("XDG_RUNTIME_DIR", UnwritableFolder, 1); }},
        {"missing", [](const fs::path& s) { setenv("XDG_RUNTIME_DIR", (s / "gone").c_str(), 1); }},
        {"relative", [](const fs::path&) { setenv("XDG_RUNTIME_DIR", "session", 1); }},
        {"writable by others", [](const fs::path& s) { fs::permissions(s, fs::perms::all); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.spoil(session);
        expect_one_holder("KRVM|Tilvex");
        EXPECT_EQ(lock_files_in(fallback), 1);
        EXPECT_EQ(fs::status(fallback).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    }
}

// A fallback folder name that is not this user's own folder is passed over for the next name; every
// copy walks the same names, so two copies still meet.
TEST_F(InstanceLock, AFallbackFolderNameTakenByOthersIsPassedOver) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& at, const fs::path& elsewhere);
    };
    const Case cases[] = {
        {"a link to a folder",
         [](const fs::path& at, const fs::path& elsewhere) {
             fs::create_directory(elsewhere);
             fs::create_directory_symlink(elsewhere, at);
         }},
        {"a plain file", [](const fs::path& at, const fs::path&) { write_text_file(at, ""); }},
        {"writable by others",
         [](const fs::path& at, const fs::path&) {
             fs::create_directory(at);
             fs::permissions(at, fs::perms::all);
         }},
        {"owned by another user",
         [](const fs::path& at, const fs::path&) {
             fs::create_directory(at);
             ASSERT_EQ(chown(at.c_str(), 65534, 65534), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only root can give a folder to another user.
        if (std::string(c.name) == "owned by another user" && geteuid() != 0) continue;
        TearDown();
        SetUp();
        setenv("XDG_RUNTIME_DIR", UnwritableFolder, 1);
        c.plant(fallback, root / "elsewhere");
        expect_one_holder("KRVM|Tilvex");
        const fs::path next = fallback.string() + ".1";
        EXPECT_EQ(lock_files_in(next), 1);
        EXPECT_EQ(lock_files_in(root / "elsewhere"), 0);
    }
}

TEST_F(InstanceLock, WithNoFolderToHoldItNoLockIsTakenAndTheReasonSaysWhy) {
    setenv("XDG_RUNTIME_DIR", UnwritableFolder, 1);
    setenv("TMPDIR", UnwritableFolder, 1);
    char reason[1024] = "";
    EXPECT_EQ(host_instance_acquire("Gorvane", reason, sizeof reason), HostInstanceUnavailable);
    EXPECT_NE(std::string(reason).find(UnwritableFolder), std::string::npos) << reason;
    EXPECT_EQ(acquire_in_child("Gorvane"), HostInstanceUnavailable);  // never "held by another"

    // Every fallback name taken: no lock either, and the reason ends in a short text however long.
    setenv("TMPDIR", temporary.c_str(), 1);
    for (int n = 0; n < 8; ++n) {
        const fs::path name = n == 0 ? fallback : fs::path(fallback.string() + "." + std::to_string(n));
        write_text_file(name, "");
    }
    char short_reason[16];
    EXPECT_EQ(host_instance_acquire("Gorvane", short_reason, sizeof short_reason), HostInstanceUnavailable);
    EXPECT_LT(std::string(short_reason).size(), sizeof short_reason);
    EXPECT_EQ(host_instance_acquire("Gorvane", nullptr, 0), HostInstanceUnavailable);
}

}  // namespace
