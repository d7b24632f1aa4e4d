// Rectangle copies against memcpy of the same bytes, and a whole play-screen frame composed the way
// the puzzle composes it, alike from frame to frame or not. Each result carries x_memcpy: its time over that of a
// 720x480 memcpy run beside it.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "common/paired.h"
#include "host_headless.h"
#include "win32.h"
#include "win32_testing.h"

namespace {

constexpr int Width = 720;
constexpr int Height = 480;
constexpr size_t FrameBytes = static_cast<size_t>(Width) * Height * 4;

// Times body beside one memcpy of a frame. The printed time is the body's alone; x_memcpy is the ratio of
// the fastest of each, as both see the same machine at the same moment.
template <typename Body>
void measure(benchmark::State& state, Body body) {
    CopyBuffers baseline = copy_buffers_make(FrameBytes);
    const PairedBest best = run_paired(state, body, [&] { copy_buffers_copy(baseline); });
    copy_buffers_free(baseline);
    state.counters["x_memcpy"] = best.work_ns / best.baseline_ns;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(FrameBytes));
}

HDC memory_surface(int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, CreateCompatibleBitmap(dc, width, height));
    PatBlt(dc, 0, 0, width, height, WHITENESS);
    return dc;
}

// The yardstick against a second pair of buffers of the same layout: 1.0 when the pairing is fair.
void BM_Memcpy(benchmark::State& state) {
    CopyBuffers own = copy_buffers_make(FrameBytes);
    measure(state, [&] { copy_buffers_copy(own); });
    copy_buffers_free(own);
}

void blit_benchmark(benchmark::State& state, DWORD operation) {
    win32_reset();
    headless_reset();
    HDC destination = memory_surface(Width, Height);
    HDC source = memory_surface(Width, Height);
    measure(state, [&] { BitBlt(destination, 0, 0, Width, Height, source, 0, 0, operation); });
    win32_reset();
}

void BM_BitBltSrcCopy(benchmark::State& state) { blit_benchmark(state, SRCCOPY); }
void BM_BitBltSrcAnd(benchmark::State& state) { blit_benchmark(state, SRCAND); }
void BM_BitBltSrcPaint(benchmark::State& state) { blit_benchmark(state, SRCPAINT); }

LRESULT CALLBACK plain_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A play-screen frame as the puzzle draws it every tick; with moving set, one block of it sits one pixel
// further along every other frame, so that no frame is the one before again.
void play_screen_frame(benchmark::State& state, bool moving) {
    win32_reset();
    headless_reset();
    headless_set_borders(0, 0, 0, 0);
    HWND window = win32_test_window("Bench", plain_proc, nullptr, Width, Height);
    ShowWindow(window, SW_SHOW);
    HDC window_dc = GetDC(window);
    HDC back_dc = CreateCompatibleDC(window_dc);
    SelectObject(back_dc, CreateCompatibleBitmap(window_dc, Width, Height));
    HDC image_dc = CreateCompatibleDC(window_dc);
    auto picture = [&](int width, int height) {
        HBITMAP bitmap = CreateCompatibleBitmap(window_dc, width, height);
        HGDIOBJ previous = SelectObject(image_dc, bitmap);
        PatBlt(image_dc, 0, 0, width, height, WHITENESS);
        SelectObject(image_dc, previous);
        return bitmap;
    };
    HBITMAP background = picture(Width, Height);
    HBITMAP blocks[7];
    for (HBITMAP& block : blocks) block = picture(32, 32);
    HBITMAP digits = picture(198, 30);
    HBITMAP strip = picture(720, 49);
    HBITMAP cursor = picture(144, 40);
    auto copy = [&](HBITMAP bitmap, int x, int y, int w, int h, int sx, int sy, DWORD operation) {
        SelectObject(image_dc, bitmap);
        BitBlt(back_dc, x, y, w, h, image_dc, sx, sy, operation);
    };
    int frame = 0;
    measure(state, [&] {
        ++frame;
        copy(background, 0, 0, Width, Height, 0, 0, SRCCOPY);
        if (moving) copy(blocks[0], 300 + (frame & 1), 300, 32, 32, 0, 0, SRCCOPY);
        for (int column = 0; column < 6; ++column) {
            for (int row = 0; row < 13; ++row) {
                copy(blocks[(column + row) % 7], 48 + 32 * column, 48 + 32 * row - 10, 32, 32, 0, 0, SRCCOPY);
                copy(blocks[6], 480 + 32 * column, 48 + 32 * row, 32, 32, 0, 0, SRCCOPY);
            }
        }
        for (const int x : {67, 48, 19, 0}) copy(digits, 318 + x, 224, 18, 30, 20 * (x % 9), 0, SRCCOPY);
        copy(strip, 0, 431, 720, 49, 0, 0, SRCCOPY);
        for (const int x : {44 + 64, 476 + 64}) {
            copy(cursor, x, 44 + 192, 72, 40, 72, 0, SRCPAINT);
            copy(cursor, x, 44 + 192, 72, 40, 0, 0, SRCAND);
        }
        BitBlt(window_dc, 0, 0, Width, Height, back_dc, 0, 0, SRCCOPY);
        PatBlt(back_dc, 0, 0, Width, Height, WHITENESS);
    });
    win32_reset();
}

// Frames alike: all but the first repeat the frame before.
void BM_PlayScreenFrame(benchmark::State& state) { play_screen_frame(state, false); }
// Every frame differs from the one before.
void BM_PlayScreenFrameMoving(benchmark::State& state) { play_screen_frame(state, true); }

BENCHMARK(BM_Memcpy)->UseManualTime();
BENCHMARK(BM_BitBltSrcCopy)->UseManualTime();
BENCHMARK(BM_BitBltSrcAnd)->UseManualTime();
BENCHMARK(BM_BitBltSrcPaint)->UseManualTime();
BENCHMARK(BM_PlayScreenFrame)->UseManualTime();
BENCHMARK(BM_PlayScreenFrameMoving)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
