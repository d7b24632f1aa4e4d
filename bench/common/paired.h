// Timing a piece of work against a baseline run beside it, in the same process at the same moment, so that
// a ratio of the two holds up on a busy machine where absolute times wander.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// Fastest time of each side over all iterations, in nanoseconds.
struct PairedBest {
    double work_ns;
    double baseline_ns;
};

// Runs work and baseline once per iteration, the order swapped every iteration: whichever runs first meets
// the caches the other one left, so a fixed order would charge that to one side only. The benchmark's own
// time is that of work alone (register it with UseManualTime).
template <typename Work, typename Baseline>
PairedBest run_paired(benchmark::State& state, Work work, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    PairedBest best{1e18, 1e18};
    bool work_first = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (work_first) {
            work();
        } else {
            baseline();
        }
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        if (work_first) {
            baseline();
        } else {
            work();
        }
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        const double first_ns = std::chrono::duration<double, std::nano>(middle - start).count();
        const double second_ns = std::chrono::duration<double, std::nano>(end - middle).count();
        const double work_ns = work_first ? first_ns : second_ns;
        const double baseline_ns = work_first ? second_ns : first_ns;
        state.SetIterationTime(work_ns * 1e-9);
        best.work_ns = std::min(best.work_ns, work_ns);
        best.baseline_ns = std::min(best.baseline_ns, baseline_ns);
        work_first = !work_first;
    }
    return best;
}

// A source and a destination for one memcpy of `bytes`, laid out the same way in every run. memcpy slows
// down by up to twice when the destination lies a little above the source modulo 4096 (its loads alias the
// stores just made), which two buffers from malloc often do and sometimes do not, depending on what was
// freed before: a copy between such buffers is no fixed yardstick. Here both are page-aligned and half a
// page apart.
struct CopyBuffers {
    unsigned char* block;
    unsigned char* from;
    unsigned char* to;
    size_t bytes;
};

inline CopyBuffers copy_buffers_make(size_t bytes) {
    constexpr size_t page = 4096;
    const size_t stride = (bytes + page - 1) / page * page + page;
    CopyBuffers buffers{};
    buffers.block = static_cast<unsigned char*>(std::aligned_alloc(page, 2 * stride));
    if (buffers.block == nullptr) std::abort();
    buffers.from = buffers.block;
    buffers.to = buffers.block + stride + page / 2;
    buffers.bytes = bytes;
    // Every page touched before timing starts, and a source that is not all one value.
    for (size_t i = 0; i < bytes; ++i) buffers.from[i] = static_cast<unsigned char>(i * 7 + 1);
    std::memset(buffers.to, 0, bytes);
    return buffers;
}

inline void copy_buffers_free(CopyBuffers& buffers) {
    std::free(buffers.block);
    buffers = CopyBuffers{};
}

inline void copy_buffers_copy(const CopyBuffers& buffers) { std::memcpy(buffers.to, buffers.from, buffers.bytes); }
