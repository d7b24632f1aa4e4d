#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "host.h"

namespace {
// Keys of their own, so test runs side by side never meet.
std::string unique_key(const char* name) { return std::string(name) + "|" + std::to_string(getpid()); }

// A child process that takes the key, says so through a pipe and waits to be killed.
pid_t start_holder(const std::string& key) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        // The child inherits the parent's table of handles but none of its locks: start afresh.
        for (int handle = 0; handle < 64; ++handle) host_instance_release(handle);
        const char answer = host_instance_acquire(key.c_str()) >= 0 ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(2);
        for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    const bool took_it = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
    if (!took_it && child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}
}  // namespace

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    const std::string key = unique_key("KRVM|Tilvex");
    EXPECT_EQ(host_instance_held_elsewhere(key.c_str()), 0);
    const int handle = host_instance_acquire(key.c_str());
    ASSERT_GE(handle, 0);
    EXPECT_EQ(host_instance_acquire(key.c_str()), -1);
    EXPECT_EQ(host_instance_held_elsewhere(key.c_str()), 0);  // held by this process, not elsewhere
    EXPECT_EQ(host_instance_acquire(key.c_str()), -1);        // still held after the check
    EXPECT_EQ(start_holder(key), -1);                         // another process is refused

    const std::string other = unique_key("Gorvane");
    const int other_handle = host_instance_acquire(other.c_str());
    EXPECT_GE(other_handle, 0);
    host_instance_release(other_handle);

    host_instance_release(handle);
    const pid_t holder = start_holder(key);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(host_instance_held_elsewhere(key.c_str()), 1);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

TEST(InstanceLock, KilledHolderFreesTheKey) {
    const std::string key = unique_key("Gorvane");
    const pid_t holder = start_holder(key);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(host_instance_held_elsewhere(key.c_str()), 1);
    EXPECT_EQ(host_instance_held_elsewhere(key.c_str()), 1);  // looking takes nothing
    EXPECT_EQ(host_instance_acquire(key.c_str()), -1);

    ASSERT_EQ(kill(holder, SIGKILL), 0);
    ASSERT_EQ(waitpid(holder, nullptr, 0), holder);
    EXPECT_EQ(host_instance_held_elsewhere(key.c_str()), 0);
    const int handle = host_instance_acquire(key.c_str());
    EXPECT_GE(handle, 0);
    host_instance_release(handle);
}
