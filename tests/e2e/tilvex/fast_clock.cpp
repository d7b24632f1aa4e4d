// Preloaded into the program under test: the C library's `time` runs twenty times as fast from the
// first call on, so that the play clock reaches its fastest rise within seconds. Nothing else of the
// program reads the wall clock; its 20 ms timer keeps real time.
#include <ctime>

namespace {
constexpr long long SpeedFactor = 20;
}

time_t time(time_t* out) noexcept {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    static long long start_ms = -1;
    const long long now_ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    if (start_ms < 0) {
        start_ms = now_ms;
    }
    const time_t result = static_cast<time_t>((start_ms + (now_ms - start_ms) * SpeedFactor) / 1000);
    if (out != nullptr) {
        *out = result;
    }
    return result;
}
