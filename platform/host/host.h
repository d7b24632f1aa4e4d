// The host: the one interface between the platform layers (kit, win32) and the machine.
// Two implementations: host_sdl (SDL2, a real display) and host_headless (no display, driven by tests).
// Plain C-style functions; window ids are small positive ints, 0 is "no window".
#pragma once

#include <cstddef>
#include <cstdint>

// ---- start and stop ----------------------------------------------------------------------------------
// 0 on success, -1 when no display can be opened (the reason goes to host_last_error()). Once started,
// losing the display (the X server or the Wayland compositor gone) ends the process at once with status 1
// and one line on standard error: nothing may talk to a display that is gone, exit-time handlers included.
int host_init();
void host_quit();
const char* host_last_error();
// Name of the video driver in use ("x11", "wayland", "headless", ...).
const char* host_video_driver();

// ---- windows -----------------------------------------------------------------------------------------
constexpr int HostPositionCentred = -0x7fff0000;
// No client area, and no frame presented, is larger on either side.
constexpr int HostMaxWindowSide = 16384;
inline bool host_side_allowed(int side) { return side > 0 && side <= HostMaxWindowSide; }

// A hidden window with a client area of client_w x client_h whose outer top-left corner is at (x, y)
// (HostPositionCentred centres it). Not resizable by the user. Returns the window id, or 0 on failure
// (also for a side of 0 or less, or above HostMaxWindowSide).
int host_window_create(const char* title_utf8, int x, int y, int client_w, int client_h);
void host_window_destroy(int window);
void host_window_show(int window);
void host_window_hide(int window);
void host_window_set_title(int window, const char* title_utf8);
// Icon from 32-bit pixels, 0xAARRGGBB, top row first.
void host_window_set_icon(int window, const uint32_t* argb, int w, int h);
// Outer top-left corner, as the window manager placed it.
void host_window_move(int window, int x, int y);
void host_window_position(int window, int* x, int* y);
void host_window_set_client_size(int window, int client_w, int client_h);
void host_window_client_size(int window, int* client_w, int* client_h);
// Decorations the window manager adds around the client area (0 where it says nothing).
void host_window_borders(int window, int* left, int* top, int* right, int* bottom);
void host_desktop_size(int* w, int* h);

// ---- presenting --------------------------------------------------------------------------------------
enum HostPixelFormat {
    HostPixelsRgb565 = 16,    // uint16_t per pixel, 5-6-5
    HostPixelsXrgb8888 = 32,  // uint32_t per pixel, 0x00RRGGBB
};
// Shows w x h pixels unscaled at the client area's top-left corner. With wait_for_vblank 1 it returns
// after the display's vertical blank, or paces to 60 frames a second where the display gives none.
int host_window_present(int window, const void* pixels, int pitch_bytes, int w, int h, int format, int wait_for_vblank);

// ---- events ------------------------------------------------------------------------------------------
enum HostEventType {
    HostEventNone = 0,
    HostEventKeyDown,
    HostEventKeyUp,
    HostEventFocusGained,
    HostEventFocusLost,
    HostEventMinimised,
    HostEventRestored,
    HostEventCloseRequested,
    HostEventExposed,  // the window needs repainting
};

struct HostEvent {
    int type;         // HostEventType
    int window;       // the window it concerns, 0 if none
    int dik_code;     // keys: DirectInput keyboard scan code, 0 if the key has none
    int virtual_key;  // keys: Windows virtual-key code, 0 if the key has none
    int repeat;       // key down: 1 when it is the keyboard's auto-repeat
};

// 1 and fills *event when one was pending, 0 otherwise. Never waits.
int host_poll_event(HostEvent* event);
// Waits up to timeout_ms (-1: no limit) for an event. 1 and fills *event, or 0 on time-out.
int host_wait_event(HostEvent* event, int timeout_ms);

// ---- time --------------------------------------------------------------------------------------------
uint64_t host_ticks_ms();  // monotonic
void host_sleep_ms(int ms);

// ---- message box -------------------------------------------------------------------------------------
enum HostMessageIcon { HostIconNone = 0, HostIconInformation, HostIconWarning, HostIconError };
// A small window of the host's own: the caption as its title, the text wrapped inside it, one OK button;
// centred on the owner (or on the screen with 0). Modal: returns once Enter, Space, Esc, its close button
// or a click on OK closes it; meanwhile the program's other windows take no input and their other events
// wait. Standard error shows the text only where no display can be opened (or no font draws it).
void host_message_box(int owner_window, const char* caption_utf8, const char* text_utf8, int icon);

// ---- single instance ---------------------------------------------------------------------------------
// A lock per user session keyed by a text (class and title); the system releases it when the process
// ends. host_instance_acquire: a handle >= 0, or -1 when another process holds it (or this one already does).
int host_instance_acquire(const char* key_utf8);
void host_instance_release(int handle);
// 1 when a process other than this one holds the key (takes nothing).
int host_instance_held_elsewhere(const char* key_utf8);

// ---- text and paths ----------------------------------------------------------------------------------
// Shift-JIS (code page 932) to UTF-8, NUL-terminated, never more than out_size bytes written; invalid
// bytes become U+FFFD (one per bad byte; the byte after it starts the next character). Stops at sjis_len
// bytes or at a NUL. Returns the length written, without the NUL; a character that does not fit ends it.
size_t host_sjis_to_utf8(const char* sjis, size_t sjis_len, char* out, size_t out_size);
// A game path (Shift-JIS, backslash separators) to a host path (UTF-8, '/'). Same contract.
size_t host_game_path(const char* sjis_path, char* out, size_t out_size);
// True for a byte that opens a two-byte Shift-JIS character (when a trail byte follows it).
inline bool host_sjis_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc); }
// Length of the Shift-JIS character that starts at s (1 or 2, 0 at the end); never reads past len.
// A lead byte counts 2 only when a valid trail byte follows it.
size_t host_sjis_char_length(const char* s, size_t len);

// ---- picture decoding (also in host_headless) ----------------------------------------------------------
struct HostImage {
    uint32_t* pixels;  // 0xAARRGGBB, w x h, top row first; free with host_image_free
    int w;
    int h;
};
// Decodes PNG, JPEG, BMP or TGA, recognised by content. 0 on success; -1 on failure, on a width or
// height of 0 or above max_side, or on more than max_bytes of pixels (nothing is allocated then).
int host_image_decode(const void* data, size_t size, int max_side, size_t max_bytes, HostImage* out);
void host_image_free(HostImage* image);
