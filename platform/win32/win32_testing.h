// Test controls of the Win32 layer, for programs linked with host_headless: which host window an HWND
// is, a hook where the message loop would wait, and the pixels of drawing contexts and bitmaps.
//
// A test drives a program's WinMain like this:
//   win32_reset(); headless_reset();
//   win32_set_idle_hook(hook, &script);   // hook: push keys, or ask the window to close, or nothing
//   WinMain(...);                          // returns once the program's loop has seen WM_QUIT
// While a timer runs, a wait in GetMessageA lasts only until the timer is due, and the headless clock
// moves on by that much, so every wait is one step of virtual time. The hook decides when the script
// is over, e.g. by pushing HostEventCloseRequested for win32_host_window(window).
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32.h"

// Back to the state of a fresh process: every window is dropped without messages, every class,
// timer, queued message, quit request, drawing context, bitmap and icon is gone, hooks are cleared
// and the single-instance locks are released. Call it before headless_reset().
void win32_reset();

// The host window behind a window handle (for headless_frame, headless_window_visible, ...);
// 0 for null, destroyed or foreign handles.
int win32_host_window(HWND window);
// The window handle of a host window, null if none.
HWND win32_window_of_host(int host_window);

// Called each time GetMessageA has no message to return and is about to wait. The hook may push
// host events, advance the headless clock or call PostQuitMessage; GetMessageA looks again before it
// waits. Null removes the hook.
using Win32IdleHook = void (*)(void* context);
void win32_set_idle_hook(Win32IdleHook hook, void* context);

// Called while a message box is open (after the box is recorded, before MessageBoxA returns). A hook
// that calls win32_dispatch_pending() plays the box's own message loop, in which the window's timer
// messages keep being dispatched.
using Win32MessageBoxHook = void (*)(void* context);
void win32_set_message_box_hook(Win32MessageBoxHook hook, void* context);

// Dispatches every message that is ready now (posted, keys, paints, due timers) without waiting, as a
// modal loop would; WM_QUIT stays pending. Returns how many were dispatched.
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

// Live objects, for leak checks: drawing contexts, bitmaps (stock objects not counted), windows,
// timers.
int win32_live_dcs();
int win32_live_bitmaps();
int win32_live_windows();
int win32_live_timers();

// The key FindWindowA and CreateWindowExA use for the single-instance lock of a class and title
// (both Shift-JIS); written to out as UTF-8, NUL-terminated. Returns out.
const char* win32_instance_key(LPCSTR class_name, LPCSTR window_name, char* out, size_t out_size);
