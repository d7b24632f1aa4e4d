// When a window timer is next due. Due times stay on the grid of the timer's start, so a 20 ms timer
// gives 50 ticks a second without drift; ticks missed during a stall are dropped, not delivered in a
// burst, as a timer delivers at most one pending tick.
#pragma once

#include <cstdint>

// The first grid point after now, for a timer that was due at due and has just been delivered at now.
inline uint64_t timer_next_due(uint64_t due, uint64_t period, uint64_t now) {
    due += period;
    if (due <= now) due += ((now - due) / period + 1) * period;
    return due;
}
