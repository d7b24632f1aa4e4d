// host_sdl: clock and sleep.
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "host_sdl_internal.h"

// Monotonic, so setting the system's clock does not disturb deadlines or frame pacing.
uint64_t sdl_host_ticks_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

uint64_t host_ticks_ms() { return sdl_host_ticks_us() / 1000u; }

void host_sleep_ms(int ms) {
    if (ms <= 0) return;
    timespec wait{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // An interrupted nanosleep leaves the remaining time in wait, so the loop sleeps only the
    // rest.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
