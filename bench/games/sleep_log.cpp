// Preloaded into a program by first_frame (LD_PRELOAD): each sleep the program asks for through nanosleep
// or clock_nanosleep, as "thread start_ns end_ns" on the monotonic clock, appended to the file that
// BENCH_SLEEP_LOG names. It changes nothing of what the program does, so that first_frame can tell the
// waits a program makes of its own accord from the time it takes to show itself.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

uint64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}

void log_sleep(uint64_t start, uint64_t end) {
    static int fd = -2;
    if (fd == -2) {
        const char* path = std::getenv("BENCH_SLEEP_LOG");
        fd = path != nullptr ? open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
    }
    if (fd < 0) return;
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%ld %llu %llu\n", static_cast<long>(syscall(SYS_gettid)),
                                     static_cast<unsigned long long>(start), static_cast<unsigned long long>(end));
    if (length > 0 && write(fd, line, size_t(length)) < 0) return;
}

}  // namespace

extern "C" int nanosleep(const timespec* request, timespec* remaining) {
    using Real = int (*)(const timespec*, timespec*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "nanosleep"));
    const uint64_t start = now_ns();
    const int result = real(request, remaining);
    log_sleep(start, now_ns());
    return result;
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remaining) {
    using Real = int (*)(clockid_t, int, const timespec*, timespec*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_nanosleep"));
    const uint64_t start = now_ns();
    const int result = real(clock, flags, request, remaining);
    log_sleep(start, now_ns());
    return result;
}
