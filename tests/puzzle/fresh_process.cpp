/*
 * Runs code in a forked child and brings its result and failures back through a pipe. The child
 * packs them into one byte string: the result, then line, file and message for each failure. The
 * parent reads to the end, waits for the child, raises each failure as its own and then judges the
 * exit status. The writing and reading helpers mirror each other, so a change to the order or size
 * of a field must be made on both sides. The child reads the current test's results, so a test
 * must be running.
 */
#include "fresh_process.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// What a child process sends its parent: the run's result, then each failure it found.
void put_bytes(std::string* out, const void* data, size_t size) { out->append(static_cast<const char*>(data), size); }

// Integers cross in the machine's own byte order, which is enough because both ends are the same
// program.
void put_int(std::string* out, int32_t value) { put_bytes(out, &value, sizeof value); }

void put_text(std::string* out, const char* text) {
    const size_t length = std::strlen(text);
    put_int(out, static_cast<int32_t>(length));
    put_bytes(out, text, length);
}

// With too few bytes left it returns false and does not move the position. The position never
// passes the end of the string, so the subtraction cannot wrap.
bool take_int(const std::string& in, size_t* at, int32_t* value) {
    if (in.size() - *at < sizeof *value) return false;
    std::memcpy(value, in.data() + *at, sizeof *value);
    *at += sizeof *value;
    return true;
}

bool take_text(const std::string& in, size_t* at, std::string* text) {
    int32_t length = 0;
    // A false result may leave the position already past the length, so the caller has to stop
    // there instead of trying again.
    if (!take_int(in, at, &length) || length < 0 || in.size() - *at < static_cast<size_t>(length)) return false;
    text->assign(in, *at, static_cast<size_t>(length));
    *at += static_cast<size_t>(length);
    return true;
}

constexpr int ChildLeaked = 3;

// The traces (SCOPED_TRACE) in force where the child began, as gtest appends them to a failure's message.
std::string traces_in_force() {
    testing::TestPartResultArray probe;
    {
        // The reporter catches the probe failure, so it does not count against the test. What
        // follows the first line break of its message is the trace text.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &probe);
        ADD_FAILURE();
    }
    const std::string message = probe.size() == 1 ? probe.GetTestPartResult(0).message() : "";
    const size_t traces = message.find('\n');
    return traces == std::string::npos ? "" : message.substr(traces);
}

// A child's failure message without the parent's traces: the parent adds them again when it reports it.
std::string without_suffix(const std::string& message, const std::string& suffix) {
    if (suffix.empty() || message.size() < suffix.size() ||
        message.compare(message.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return message;
    }
    return message.substr(0, message.size() - suffix.size());
}

[[noreturn]] void finish_child(int pipe_out, int result, int first_part, const std::string& parent_traces) {
    int status = 0;
#if defined(__SANITIZE_ADDRESS__)
    // The child ends with _exit, which skips the sanitizer's own check at exit.
    if (__lsan_do_recoverable_leak_check() != 0) status = ChildLeaked;
#endif
    std::string report;
    put_int(&report, result);
    const testing::TestResult& parts = *testing::UnitTest::GetInstance()->current_test_info()->result();
    // The child inherits the results recorded before the fork; starting at first_part keeps them
    // from being reported a second time.
    for (int i = first_part; i < parts.total_part_count(); ++i) {
        const testing::TestPartResult& part = parts.GetTestPartResult(i);
        if (!part.failed()) continue;
        put_int(&report, part.line_number());
        put_text(&report, part.file_name() != nullptr ? part.file_name() : "");
        put_text(&report, without_suffix(part.message(), parent_traces).c_str());
    }
    // write may take only part of the report, so the loop goes on from where it stopped. On an
    // error the rest is dropped and the parent uses the entries that arrived whole.
    for (size_t sent = 0; sent < report.size();) {
        const ssize_t n = write(pipe_out, report.data() + sent, report.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    // _exit does not flush stdio, so output still buffered in the child would be lost without
    // these calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // Nothing of the parent's may run here at exit: not its static destructors, not its folder's removal.
    _exit(status);
}

}  // namespace

int run_in_fresh_process(const std::function<int()>& run) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return -1;
    }
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return -1;
    }
    if (child == 0) {
        close(pipe_ends[0]);
        // The parent prints the child's failures, once.
        testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
        delete listeners.Release(listeners.default_result_printer());
        const int first_part = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        const std::string parent_traces = traces_in_force();
        int result = -1;
        // Whatever happens, the child never returns into the test program's own run of its tests.
        try {
            result = run();
        } catch (...) {
            ADD_FAILURE() << "an exception left the child process";
        }
        finish_child(pipe_ends[1], result, first_part, parent_traces);
    }
    // The parent must give up its own write end, or read would never report the end of the data.
    close(pipe_ends[1]);
    std::string report;
    char buffer[4096];
    // Reading comes before waitpid: with a report larger than the pipe can hold, the child would
    // block in write while the parent waited for it to exit.
    for (;;) {
        const ssize_t n = read(pipe_ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        report.append(buffer, static_cast<size_t>(n));
    }
    close(pipe_ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    int32_t result = -1;
    size_t at = 0;
    // True once the result has arrived. If the code under test calls exit(0), the status is 0 but
    // nothing was sent, and only this flag shows that the child stopped early.
    const bool finished = take_int(report, &at, &result);
    int32_t line = 0;
    std::string file;
    std::string message;
    while (take_int(report, &at, &line) && take_text(report, &at, &file) && take_text(report, &at, &message)) {
        ADD_FAILURE_AT(file.c_str(), line) << message;
    }
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child process died of signal " << WTERMSIG(status) << " (" << strsignal(WTERMSIG(status))
                      << ")";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == ChildLeaked) {
        ADD_FAILURE() << "the child process leaked memory (the sanitizer's report is above)";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !finished) {
        ADD_FAILURE() << "the child process ended before it finished (status " << status << ")";
    }
    return finished ? result : -1;
}
