// Inspection of the kit for tests: what each frame drew, in order, the presented pixels, and a hook run
// after each present from which a test drives the next frame (keys, closing the window).
//
// Typical use with host_headless:
//     headless_reset(); kit_record_reset();
//     kit_set_present_hook(on_frame, &script);   // also turns recording on
//     int code = WinMain(nullptr, nullptr, command_line, SW_SHOW);
// and in on_frame(frame, context): read kit_record_count()/kit_record_at(i) and
// kit_record_presented_frame(), then kit_record_set_keys_down(...) or kit_record_close_window().
//
// Recording is off until a test turns it on, so a program that never calls these pays nothing.
#pragma once

#include <cstdint>

enum KitDrawKind {
    KitDrawPicture = 1,  // kit_draw_image or kit_load_and_draw_image
    KitDrawText = 2,     // kit_draw_formatted_text
};

constexpr int KitRecordCapacity = 256;       // records kept per frame; later ones are only counted
constexpr int KitRecordPathSize = 512;       // UTF-8 bytes, NUL included
constexpr int KitRecordTextSize = 6 * 1024;  // UTF-8 of any 2047-byte Shift-JIS text, NUL included

struct KitDrawRecord {
    int kind;  // KitDrawKind
    int x;     // top-left corner as passed
    int y;
    int handle;       // pictures: the handle drawn (-1: none, nothing was drawn); texts: -1
    int transparent;  // pictures: the flag passed; texts: 0
    int colour;       // texts: the colour value passed; pictures: 0
    int result;       // what the call returned
    // Pictures: the path the picture was loaded from, as the program passed it (backslashes kept),
    // converted to UTF-8; "" when the handle is not a loaded picture.
    char path[KitRecordPathSize];
    // Texts: the formatted text as drawn (after the 2048-byte cut), converted to UTF-8; pictures: "".
    char text[KitRecordTextSize];
};

// Back to a fresh state: recording off, no hook, no records, no queued test events, frame count 0; while
// the kit is not started, also the settings made before kit_init (title, icon id, window mode).
void kit_record_reset();
// Turns recording on (1) or off (0). Turning it on clears both record lists.
void kit_record_enable(int on);

// The frame last presented: its draws in call order. kit_record_at gives null outside 0..count-1.
int kit_record_count();
const KitDrawRecord* kit_record_at(int index);
// Draws of the frame last presented that did not fit in KitRecordCapacity.
int kit_record_dropped();

// Draws made since the last present (or since recording was turned on): for tests that call a drawing
// function directly without presenting.
int kit_record_pending_count();
const KitDrawRecord* kit_record_pending_at(int index);
void kit_record_clear_pending();

// Called at the end of every kit_present_frame, after the frame was shown and its records moved to the
// "last presented" list. frame counts presents since the hook was set or the kit started, whichever came
// later, the first being 1. Null removes the hook. Setting a hook turns recording on.
using KitPresentHook = void (*)(int frame, void* context);
void kit_set_present_hook(KitPresentHook hook, void* context);
// Presents since kit_init.
int kit_record_frame_number();

// The screen as last presented: 640x480 RGB565 (KitScreenWidth x KitScreenHeight, top row first);
// null before the first present. The back buffer as it stands now (null before kit_init). Each pointer
// holds until the next clear, draw or present: ask again after those.
const uint16_t* kit_record_presented_frame();
const uint16_t* kit_record_back_buffer();
// 0x00RRGGBB of an RGB565 pixel, each channel widened to 8 bits (5-bit 31 -> 255, 6-bit 63 -> 255).
uint32_t kit_record_rgb(uint16_t pixel);

// The host window id of the kit's window (0 when none): for headless_frame and headless_push_key.
int kit_record_window();
// The single-instance key kit_init would take for the title set now (UTF-8), for
// headless_set_held_elsewhere. 0, or -1 when it does not fit in out_size.
int kit_record_instance_key(char* out, int out_size);
// UTF-8 path a picture handle was loaded from ("" for a free or unknown handle).
const char* kit_record_image_path(int handle);

// Keys for the next frames. The change reaches the kit's keyboard at the end of the next
// kit_process_messages, so when called from the present hook the game's next key snapshot sees it.
// Keys stay as set until changed (headless_push_key on kit_record_window() works as well).
void kit_record_set_key(int dik_code, int down);
// Exactly these keys down from the next frame on, every other key up.
void kit_record_set_keys_down(const int* dik_codes, int count);
// As if the user closed the window: the next kit_process_messages returns -1.
void kit_record_close_window();
// As if the window lost (0) or regained (1) the focus at the next kit_process_messages. While the window
// is inactive, kit_process_messages sleeps in host_wait_event until an event arrives, one wait per event:
// on host_headless push the focus back (or the close) with headless_push_event from
// headless_set_idle_hook, or the headless host closes the window. These controls, like
// kit_record_close_window, are seen only when kit_process_messages starts, never during its wait.
void kit_record_set_focus(int focused);
