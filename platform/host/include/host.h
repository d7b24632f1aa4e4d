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
// The same, for a caller that vouches that pixels hold just what it presented last to the window, in the
// same size and format: where that is still on screen nothing is compared or drawn, only paced.
int host_window_present_unchanged(int window, const void* pixels, int pitch_bytes, int w, int h, int format,
                                  int wait_for_vblank);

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
// ends. host_instance_acquire: a handle >= 0; HostInstanceHeld when another process holds it (or this one
// already does); HostInstanceUnavailable when no lock can be taken here at all (no folder of this user's
// can hold one), with the reason written to reason (NUL-terminated, may be null).
constexpr int HostInstanceHeld = -1;
constexpr int HostInstanceUnavailable = -2;
int host_instance_acquire(const char* key_utf8, char* reason, size_t reason_size);
void host_instance_release(int handle);

// ---- files -------------------------------------------------------------------------------------------
// Opens a plain file to read, without waiting on it: a FIFO or a device in its place is refused at once.
// The descriptor (reads block again) and the file's size in *size; or HostFileMissing when there is no
// such file or folder, or HostFileFailed for anything else, with the reason ("not a file", or the
// system's in lower case, "permission denied").
constexpr int HostFileFailed = -1;
constexpr int HostFileMissing = -2;
int host_file_open(const char* path, uint64_t* size, const char** reason);
// Reads up to size bytes into out through interruptions: the count read, short at the file's end or on an
// error.
size_t host_file_read(int fd, void* out, size_t size);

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
// The next code point of a UTF-8 text, advancing *p; a malformed sequence gives U+FFFD.
uint32_t host_utf8_next(const unsigned char** p);

// ---- picture decoding (also in host_headless) ----------------------------------------------------------
// Failures give -1 and, where reason is not null, a reason for a log in *reason.
struct HostImage {
    uint32_t* pixels;  // 0xAARRGGBB, w x h, top row first; free with host_image_free
    int w;
    int h;
};
// Decodes PNG, JPEG, BMP or TGA, recognised by content. 0 on success; -1 on failure, on a file that is not
// whole as far as its own structure tells, on a width or height of 0 or above max_side, on more than
// max_bytes of pixels, or on a JPEG of more than HostMaxJpegScans scans (the sizes are read from the
// headers: nothing is allocated for a file that fails them).
constexpr int HostMaxJpegScans = 100;  // encoders write a few dozen at most; a decoder passes over all for each
int host_image_decode(const void* data, size_t size, int max_side, size_t max_bytes, HostImage* out,
                      const char** reason = nullptr);
void host_image_free(HostImage* image);
// 0 when w x h pixels have sides of 1 to max_side and take at most max_bytes at 4 bytes a pixel; -1 with
// the reason ("width or height is 0", "width or height too large", "picture too large").
int host_image_size_allowed(uint64_t w, uint64_t h, int max_side, size_t max_bytes, const char** reason);

// ---- BMP files -----------------------------------------------------------------------------------------
// The one reader of Windows bitmaps, behind host_image_decode and Win32's LoadImageA: 1, 4 and 8 bits with
// a palette (also RLE8 and RLE4), 16 and 32 bits (5-5-5, 8-8-8 or bit fields), 24 bits; bottom-up and
// top-down. Every offset and count is checked against the data: bad input is refused, never read past.
// Alpha: a bit-field header's alpha mask, or the fourth byte of plain 32-bit pixels unless it is 0 in
// every pixel; everything else is opaque.
struct HostBmp {
    int w;
    int h;  // always positive; top_down tells the row order in the file
    int top_down;
    int bits_per_pixel;
    int compression;            // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    uint32_t channel_masks[4];  // red, green, blue, alpha (0: opaque), for 16 and 32 bits
    int alpha_unless_all_zero;  // plain 32 bits: an alpha of 0 everywhere means opaque
    uint32_t palette[256];      // 0xFFRRGGBB
    int palette_count;
    size_t pixel_offset;
    size_t row_stride;
};
// Reads and checks the headers and the palette: 0, or -1 for anything that is not a BMP this reader can
// decode whole from these bytes, and for sizes host_image_size_allowed refuses.
int host_bmp_read(const void* data, size_t size, int max_side, size_t max_bytes, HostBmp* bmp, const char** reason);
// Decodes the pixels bmp describes into out (bmp.w x bmp.h, 0xAARRGGBB, top row first, pitch in pixels):
// 0, or -1 on a palette index past the palette, a broken RLE stream or data that ends too soon (out may
// then hold part of the picture).
int host_bmp_decode(const void* data, size_t size, const HostBmp& bmp, uint32_t* out, int pitch_pixels,
                    const char** reason);
