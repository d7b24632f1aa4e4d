// Shared set-up of the block puzzle's tests: a clock of the test's own, a folder of small pictures
// with known colours, and the real program run on the headless host, each run in a process of its own,
// with messages driven one by one.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "win32.h"

// What the C library's `time` returns in the test programs.
extern time_t fake_now;

// Colours of the test pictures (0x00RRGGBB).
constexpr uint32_t TitleColour = 0x102030;
constexpr uint32_t ExplanationColour = 0x204060;
constexpr uint32_t ExplanationVsColour = 0x306090;
constexpr uint32_t BackgroundColour = 0x405060;
constexpr uint32_t FrameColour = 0x603020;
constexpr uint32_t CursorColour = 0xff00ff;
constexpr uint32_t IndicatorColour = 0x00ffff;
constexpr uint32_t DeadColour = 0x202020;
constexpr uint32_t White = 0xffffff;
constexpr uint32_t Black = 0x000000;
// Block colours by cell value 0 to 5.
extern const uint32_t block_colours[6];
// Each digit's slot in number.bmp is filled with digit_colour(d).
uint32_t digit_colour(int digit);
// The border width of the two-pass pictures (cursor, title indicator); inside it they are clear.
constexpr int RingWidth = 4;

// Makes a fresh working folder for this process and changes into it; with pictures, Images/ holds all
// 16 test pictures.
void enter_test_folder(bool with_pictures);

// Runs `run` in a child process of its own (run_in_fresh_process). The program's values and the platform start
// there as a new process of the program finds them, since the test process never runs the program's code
// itself: every run goes through here or through run_tilvex.
void in_fresh_process(const std::function<void()>& run);

// Runs WinMain in this process, which must not have run the program before (see in_fresh_process); `body`
// runs once, when the message loop first waits, with the program's window. The window is closed afterwards
// if the body left it open. `setup` runs before WinMain. Returns WinMain's result.
int run_tilvex_in_this_process(const std::function<void(HWND)>& body, const std::function<void()>& setup = nullptr);

// run_tilvex_in_this_process in a fresh process of its own, where a body that never ran is a failure; returns
// WinMain's result (-1 when the child did not get that far).
int run_tilvex(const std::function<void(HWND)>& body, const std::function<void()>& setup = nullptr);

void tick(HWND window, int count = 1);
void press(HWND window, int virtual_key);

// A pixel of the window's client area as the last frame left it.
uint32_t pixel(HWND window, int x, int y);
