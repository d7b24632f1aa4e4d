/*
 * Sends each Sleep through a replaceable function pointer, which starts as a real wait and goes
 * back to it when null is set.
 */
#include <cerrno>
#include <ctime>

#include "winbase.h"

namespace {
void sleep_for_real(DWORD milliseconds) {
    // 1500 ms becomes 1 second and 500000000 nanoseconds.
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // When a signal interrupts it, nanosleep writes the time left into wait, so the next round
    // sleeps only the remainder.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void (*sleep_function_in_use)(DWORD) = sleep_for_real;
}  // namespace

void Sleep(DWORD milliseconds) { sleep_function_in_use(milliseconds); }

void winbase_set_sleep_function(void (*sleep_function)(DWORD milliseconds)) {
    sleep_function_in_use = sleep_function != nullptr ? sleep_function : sleep_for_real;
}
