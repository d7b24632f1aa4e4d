// Inspection of the kit for tests: what each frame drew, in order, the presented pixels, and a hook run
// after each present from which a test drives the next frame through the headless host.
//
// Typical use with host_headless:
//     headless_reset(); kit_record_reset();
//     kit_set_present_hook(on_frame, &script);   // also turns recording on
//     int code = WinMain(nullptr, nullptr, command_line, SW_SHOW);
// and in on_frame(frame, context): read kit_record_count()/kit_record_at(i) and
// kit_record_presented_frame(), then push the next frame's keys (headless_push_key) or the close
// (headless_push_event) for kit_record_window().
//
// Recording is off until a test turns it on; a program links none of this.
#pragma once

#include <cstdint>

enum KitDrawKind {
    KitDrawPicture = 1,  // kit_draw_image or kit_load_and_draw_image
    KitDrawText = 2,     // kit_draw_formatted_text
};

constexpr int KitRecordCapacity = 256;       // records kept per frame; later ones are not kept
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
    // converted to UTF-8; "" when the handle is not a loaded picture (or was loaded while recording was off).
    char path[KitRecordPathSize];
    // Texts: the formatted text as drawn (after the 2048-byte cut), converted to UTF-8; pictures: "".
    char text[KitRecordTextSize];
};

// Back to a fresh state: recording off, no hook, no records; while the kit is not started, also the
// settings made before kit_init (title, icon id, window mode).
void kit_record_reset();
// Turns recording on (1) or off (0). Turning it on clears both record lists.
void kit_record_enable(int on);

// The frame last presented: its draws in call order. kit_record_at gives null outside 0..count-1.
int kit_record_count();
const KitDrawRecord* kit_record_at(int index);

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

// The screen as last presented: 640x480 RGB565 (KitScreenWidth x KitScreenHeight, top row first);
// null before the first present. The back buffer as it stands now (null before kit_init). Each pointer
// holds until the next clear, draw or present: ask again after those.
const uint16_t* kit_record_presented_frame();
const uint16_t* kit_record_back_buffer();
// 0x00RRGGBB of an RGB565 pixel, each channel widened to 8 bits (5-bit 31 -> 255, 6-bit 63 -> 255).
uint32_t kit_record_rgb(uint16_t pixel);

// The host window id of the kit's window (0 when none, which the kit also takes events of): for
// headless_frame, headless_push_key and headless_push_event.
int kit_record_window();
// The single-instance key kit_init would take for the title set now (UTF-8), for
// headless_set_held_elsewhere. 0, or -1 when it does not fit in out_size.
int kit_record_instance_key(char* out, int out_size);
// UTF-8 path a picture handle was loaded from while recording was on ("" for a free or unknown handle).
const char* kit_record_image_path(int handle);
