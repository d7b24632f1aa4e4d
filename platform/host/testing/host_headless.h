// Test controls of host_headless: a scripted event queue, a clock the test advances, and the frames,
// windows and message boxes the program produced, kept in memory for the test to read.
#pragma once

#include <cstdint>

#include "host.h"

// Back to the state of a fresh process: no windows, empty queue, clock at 0, no lock held.
void headless_reset();

// Makes host_init fail, as on a machine without a display.
void headless_set_display_available(int available);

// Scripted input. Key events carry both codes; pass 0 for a code the key lacks.
void headless_push_event(const HostEvent& event);
void headless_push_key(int window, int dik_code, int virtual_key, int down, int repeat);

// The virtual clock: host_ticks_ms reads it; host_sleep_ms and a timed-out host_wait_event advance it
// instead of waiting.
void headless_advance_clock(uint64_t ms);

// A test's code run at a point where a real program would block. Null removes it.
using HeadlessHook = void (*)(void* context);

// Called when the program waits (host_wait_event) with an empty queue. The hook may push events or
// advance the clock. Without a hook, or when the hook leaves the queue empty, an unlimited wait returns
// HostEventCloseRequested for the first open window (or 0 with no window), so a test never hangs; a timed
// wait times out, the clock at its end unless the hook took it further.
void headless_set_idle_hook(HeadlessHook hook, void* context);

// Called while a message box is open (once it is recorded, before host_message_box returns), where the
// user would read it: the hook may advance the clock or play a modal loop of the program's own.
void headless_set_message_box_hook(HeadlessHook hook, void* context);

// The last frame presented to a window, as 0x00RRGGBB pixels, w x h, top row first; null if none.
const uint32_t* headless_frame(int window, int* w, int* h);
int headless_frames_presented(int window);
int headless_vblank_waits(int window);  // presents that asked to wait for the vertical blank
// Presents that showed the last frame again, its caller vouching for the pixels (host_window_present_unchanged).
int headless_unchanged_presents(int window);

// Windows as the program left them.
int headless_window_count();  // windows open now
int headless_window_visible(int window);
const char* headless_window_title(int window);  // UTF-8
int headless_window_has_icon(int window);
// Decorations the fake window manager adds: left, top, right, bottom (default 4, 30, 4, 4).
void headless_set_borders(int left, int top, int right, int bottom);
void headless_set_desktop_size(int w, int h);  // default 1920x1080

// Message boxes shown so far, oldest first.
int headless_message_box_count();
const char* headless_message_box_caption(int index);  // UTF-8
const char* headless_message_box_text(int index);     // UTF-8
int headless_message_box_icon(int index);
int headless_message_box_owner(int index);

// Pretends another process holds (or no longer holds) a single-instance key.
void headless_set_held_elsewhere(const char* key_utf8, int held);
// Pretends that no single-instance lock can be taken, for the reason given (null: locks work again).
void headless_set_instance_unavailable(const char* reason);
