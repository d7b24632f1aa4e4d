// A small Win32 program on the real host for the end-to-end test.
//   win32_probe run    opens its window, ticks a 20 ms timer and reports on standard output the ticks of
//                      each second, every key, WM_DESTROY and WM_QUIT; exits 0 once closed.
//   win32_probe find   exits 0 when a probe window runs (FindWindowA), 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "win32.h"

namespace {

// The class name and title together identify the probe: run creates its window with both, and find
// passes both to FindWindowA.
const char class_name[] = "Win32Probe";
const char title[] = "Win32 probe";
using Clock = std::chrono::steady_clock;
Clock::time_point started;
int second_reported = 0;
int ticks_this_second = 0;
// Still the clock's epoch at the very first tick, so the gap measured there means nothing and is
// left out below.
Clock::time_point last_tick;
long longest_gap_us = 0;
HDC window_dc = nullptr;
HDC picture_dc = nullptr;

// The picture: red on the left half, blue on the right, a white band at the top.
void make_picture() {
    // A new memory DC holds a 1x1 monochrome bitmap, so the bitmaps are made compatible with the
    // screen's DC to get its colours.
    window_dc = GetDC(nullptr);
    picture_dc = CreateCompatibleDC(window_dc);
    SelectObject(picture_dc, CreateCompatibleBitmap(window_dc, 720, 480));
    HDC colour_dc = CreateCompatibleDC(window_dc);
    SelectObject(colour_dc, CreateCompatibleBitmap(window_dc, 720, 480));
    PatBlt(picture_dc, 0, 0, 720, 480, WHITENESS);
    PatBlt(colour_dc, 0, 0, 720, 480, BLACKNESS);
    // White AND black is black: rows 40 to 479 turn black and the top 40 keep their white.
    BitBlt(picture_dc, 0, 40, 720, 440, colour_dc, 0, 0, SRCAND);
    ReleaseDC(nullptr, window_dc);
    window_dc = nullptr;
    DeleteDC(colour_dc);
}

LRESULT CALLBACK probe_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            SetTimer(window, 1, 20, nullptr);
            make_picture();
            RECT outer, client;
            GetWindowRect(window, &outer);
            GetClientRect(window, &client);
            // Adds the frame's size to the wanted client size: an outer width of 720 around a
            // client width of 704 gives 720 - 704 + 720 = 736. SWP_NOMOVE makes the position 0, 0
            // ignored.
            SetWindowPos(window, HWND_TOP, 0, 0, outer.right - outer.left - client.right + 720,
                         outer.bottom - outer.top - client.bottom + 480, SWP_NOMOVE);
            GetClientRect(window, &client);
            std::printf("client %dx%d\n", static_cast<int>(client.right), static_cast<int>(client.bottom));
            window_dc = GetDC(window);
            started = Clock::now();
            break;
        }
        case WM_TIMER: {
            const int second = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count() / 1000);
            // A second is reported by the first tick after it, numbered from 1: a tick at 1005 ms
            // prints second 1. A second in which no tick falls gets no line.
            if (second != second_reported) {
                std::printf("second %d ticks %d\n", second_reported + 1, ticks_this_second);
                std::fprintf(stderr, "second %d longest gap %ld us\n", second_reported + 1, longest_gap_us);
                longest_gap_us = 0;
                second_reported = second;
                ticks_this_second = 0;
            }
            ++ticks_this_second;
            const auto now = Clock::now();
            const long gap =
                static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(now - last_tick).count());
            // The first tick of a second is skipped, so a gap that crosses the boundary is not
            // counted.
            if (ticks_this_second > 1 && gap > longest_gap_us) longest_gap_us = gap;
            last_tick = now;
            BitBlt(window_dc, 0, 0, 720, 480, picture_dc, 0, 0, SRCCOPY);
            break;
        }
        case WM_KEYDOWN:
            // Bit 30 of lParam is set when the key was already down, which marks an auto-repeat.
            std::printf("key vk %d repeat %d\n", static_cast<int>(wParam), (lParam >> 30) & 1 ? 1 : 0);
            break;
        case WM_DESTROY:
            std::printf("destroy\n");
            KillTimer(window, 1);
            ReleaseDC(window, window_dc);
            PostQuitMessage(0);
            break;
        default:
            break;
    }
    // Standard output into a pipe is fully buffered; flushing here lets a reader see the lines
    // while the window is still open.
    std::fflush(stdout);
    return DefWindowProcA(window, message, wParam, lParam);
}

int run() {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = probe_proc;
    window_class.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(101));
    window_class.hIconSm = window_class.hIcon;
    window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
    window_class.lpszClassName = class_name;
    if (RegisterClassExA(&window_class) == 0) return 2;
    // WM_CREATE is handled inside this call, so the client size is printed before it returns.
    HWND window = CreateWindowExA(0, class_name, title, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 100, 100, 720, 480,
                                  nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr) return 3;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG message;
    // GetMessageA gives 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    std::printf("quit %d\n", static_cast<int>(message.wParam));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "run") == 0) return run();
    if (argc == 2 && std::strcmp(argv[1], "find") == 0) return FindWindowA(class_name, title) != nullptr ? 0 : 1;
    std::fprintf(stderr, "usage: win32_probe run|find\n");
    return 2;
}
