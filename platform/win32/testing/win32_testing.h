// Test controls of the Win32 layer, for programs linked with host_headless: which host window an HWND
// is, a modal loop's dispatch, and the pixels of drawing contexts and bitmaps.
//
// A test drives a program's WinMain like this:
//   win32_reset(); headless_reset();
//   headless_set_idle_hook(hook, &script);   // hook: push keys, or ask the window to close, or nothing
//   WinMain(...);                             // returns once the program's loop has seen WM_QUIT
// GetMessageA waits in the host when it has nothing to return; while a timer runs, the wait lasts only
// until the timer is due, and the headless clock moves on by that much, so every wait is one step of
// virtual time. The hook runs in each wait and decides when the script is over, e.g. by pushing
// HostEventCloseRequested for win32_host_window(window) or calling PostQuitMessage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32.h"

// Back to the state of a fresh process: every window is dropped without messages, every class,
// timer, queued message, quit request, drawing context, bitmap and icon is gone and the single-instance
// locks are released. Call it before headless_reset().
void win32_reset();

// The host window behind a window handle (for headless_frame, headless_window_visible, ...);
// 0 for null, destroyed or foreign handles.
int win32_host_window(HWND window);
// The window handle of a host window, null if none.
HWND win32_window_of_host(int host_window);

// Dispatches every message that is ready now (posted, keys, paints, due timers) without waiting, as a
// modal loop would; WM_QUIT stays pending. Returns how many were dispatched. Called from the headless
// host's message-box hook it plays a message box's own loop, in which the window's timers keep ticking.
int win32_dispatch_pending();

// Pixels of what a drawing context draws into: a memory context's selected bitmap or a window
// context's client area; 0x00RRGGBB, top row first, pitch in pixels. Null for an invalid context.
const uint32_t* win32_dc_pixels(HDC dc, int* w, int* h, int* pitch_pixels);
// Pixels of a bitmap (as LoadImageA or CreateCompatibleBitmap made it); null for an invalid handle.
const uint32_t* win32_bitmap_pixels(HBITMAP bitmap, int* w, int* h);
// The bitmap selected into a memory context now, null for others.
HBITMAP win32_selected_bitmap(HDC dc);
// The pixels of a window's client area as last drawn (presented or not), like win32_dc_pixels.
const uint32_t* win32_window_pixels(HWND window, int* w, int* h);

// A window of a class of its own, CLASS_NAME (procedure PROC, background brush BACKGROUND or none), with
// a caption and that name as title, at (0, 0), WIDTH x HEIGHT; null if the class or the window fails.
HWND win32_test_window(LPCSTR class_name, WNDPROC proc, HBRUSH background, int width, int height);

// Live objects, for leak checks: drawing contexts, bitmaps (stock objects not counted), windows,
// timers.
int win32_live_dcs();
int win32_live_bitmaps();
int win32_live_windows();
int win32_live_timers();

// The key FindWindowA and CreateWindowExA use for the single-instance lock of a class and title
// (both Shift-JIS); written to out as UTF-8, NUL-terminated. Returns out.
const char* win32_instance_key(LPCSTR class_name, LPCSTR window_name, char* out, size_t out_size);
