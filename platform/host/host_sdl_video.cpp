// host_sdl: start-up, windows and presenting. Frames go to SDL's window surface (a shared-memory image
// on X11) or, on Wayland, to shared-memory buffers of our own: no GL context is ever made, as a picture
// of this size needs none and the GL stack alone would be most of the program's memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host_pixels.h"
#include "host_sdl_internal.h"

namespace {
bool video_ready = false;
SdlHostWindow windows[sdl_host_max_windows];
int next_window_id = 1;
char last_error[512] = "";
uint32_t scratch_row[HostMaxWindowSide];

void destroy_window_slot(SdlHostWindow& slot) {
    if (slot.wayland != nullptr) sdl_wayland_frames_destroy(slot.wayland);
    if (slot.window != nullptr) SDL_DestroyWindow(slot.window);
    std::free(slot.shown_pixels);
    slot = SdlHostWindow{};
}

// Waits out the rest of one 60th of a second since the last paced frame. After a frame the compositor
// has shown this only takes over when that came far too early.
void pace_frame(SdlHostWindow& slot, bool shown_by_compositor) {
    const uint64_t now = sdl_host_ticks_us();
    const uint64_t interval = sdl_host_frame_interval_us;
    const uint64_t too_early = shown_by_compositor ? interval / 2 : interval;
    if (slot.last_frame_us != 0 && now < slot.last_frame_us + too_early) {
        const uint64_t due = slot.last_frame_us + interval;
        host_sleep_ms(static_cast<int>((due - now + 999) / 1000));
        slot.last_frame_us = due;
    } else {
        slot.last_frame_us = now;
    }
}

// The rows [*first, *last] in which the frame differs from the one on screen; false when none does.
// A frame of another size or format, or with nothing valid on screen, differs everywhere.
bool changed_rows(const SdlHostWindow& slot, const unsigned char* rows, int pitch_bytes, int w, int h, int format,
                  size_t row_bytes, int* first, int* last) {
    *first = 0;
    *last = h - 1;
    if (!slot.shown_valid || slot.shown_w != w || slot.shown_h != h || slot.shown_format != format) return true;
    auto same = [&](int y) {
        return std::memcmp(rows + static_cast<size_t>(pitch_bytes) * static_cast<size_t>(y),
                           slot.shown_pixels + row_bytes * static_cast<size_t>(y), row_bytes) == 0;
    };
    while (*first < h && same(*first)) ++*first;
    if (*first == h) return false;
    while (same(*last)) --*last;
    return true;
}

// Keeps a copy of the rows now on screen; without room for it every frame is simply drawn whole.
void remember_shown(SdlHostWindow& slot, const unsigned char* rows, int pitch_bytes, int w, int h, int format,
                    size_t row_bytes, int first, int last) {
    const size_t bytes = row_bytes * static_cast<size_t>(h);
    if (!slot.shown_valid || slot.shown_w != w || slot.shown_h != h || slot.shown_format != format) {
        first = 0;
        last = h - 1;
    }
    if (slot.shown_capacity < bytes) {
        std::free(slot.shown_pixels);
        slot.shown_pixels = static_cast<unsigned char*>(std::malloc(bytes));
        slot.shown_capacity = slot.shown_pixels != nullptr ? bytes : 0;
    }
    slot.shown_valid = slot.shown_pixels != nullptr;
    if (!slot.shown_valid) return;
    for (int y = first; y <= last; ++y) {
        std::memcpy(slot.shown_pixels + row_bytes * static_cast<size_t>(y),
                    rows + static_cast<size_t>(pitch_bytes) * static_cast<size_t>(y), row_bytes);
    }
    slot.shown_w = w;
    slot.shown_h = h;
    slot.shown_format = format;
}

// One row into the window surface's own format.
void put_row(const unsigned char* row, int w, int format, const SDL_PixelFormat* target, unsigned char* out) {
    if (target->format == SDL_PIXELFORMAT_RGB888) {
        host_row_to_xrgb(row, w, format, reinterpret_cast<uint32_t*>(out));
        return;
    }
    host_row_to_xrgb(row, w, format, scratch_row);
    if (target->format == SDL_PIXELFORMAT_ARGB8888) {
        // An opaque window, also where the visual has an alpha channel.
        for (int x = 0; x < w; ++x) scratch_row[x] |= 0xff000000u;
    }
    SDL_ConvertPixels(w, 1, SDL_PIXELFORMAT_ARGB8888, scratch_row, w * 4, target->format, out, w * 4);
}

// Rows first to last of the frame into SDL's window surface, the rest of a larger surface black.
int present_to_surface(SdlHostWindow& slot, const unsigned char* rows, int pitch_bytes, int w, int h, int format,
                       int first, int last) {
    SDL_Surface* surface = SDL_GetWindowSurface(slot.window);
    if (surface == nullptr) {
        sdl_host_set_error("cannot show a frame");
        return -1;
    }
    const bool whole = first == 0 && last == h - 1;
    if (whole && (surface->w > w || surface->h > h)) SDL_FillRect(surface, nullptr, 0);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int visible_w = w < surface->w ? w : surface->w;
    const int visible_last = last < surface->h - 1 ? last : surface->h - 1;
    unsigned char* out = static_cast<unsigned char*>(surface->pixels);
    for (int y = first; y <= visible_last; ++y) {
        put_row(rows + static_cast<size_t>(pitch_bytes) * static_cast<size_t>(y), visible_w, format, surface->format,
                out + static_cast<size_t>(surface->pitch) * static_cast<size_t>(y));
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) return SDL_UpdateWindowSurface(slot.window) == 0 ? 0 : -1;
    if (visible_last < first) return 0;
    const SDL_Rect changed{0, first, visible_w, visible_last - first + 1};
    return SDL_UpdateWindowSurfaceRects(slot.window, &changed, 1) == 0 ? 0 : -1;
}
}  // namespace

void sdl_host_set_error(const char* what) {
    std::snprintf(last_error, sizeof last_error, "%s: %s", what, SDL_GetError());
}

SdlHostWindow* sdl_host_find_window(int id) {
    if (id <= 0) return nullptr;
    for (SdlHostWindow& slot : windows) {
        if (slot.id == id) return &slot;
    }
    return nullptr;
}

int sdl_host_window_of(Uint32 sdl_window_id) {
    for (const SdlHostWindow& slot : windows) {
        if (slot.id != 0 && SDL_GetWindowID(slot.window) == sdl_window_id) return slot.id;
    }
    return 0;
}

int sdl_host_first_window() {
    for (const SdlHostWindow& slot : windows) {
        if (slot.id != 0) return slot.id;
    }
    return 0;
}

bool sdl_host_video_ready() { return video_ready; }

void sdl_host_window_needs_redraw(int id) {
    if (SdlHostWindow* slot = sdl_host_find_window(id)) slot->shown_valid = false;
}

int host_init() {
    if (video_ready) return 0;
    // The program decides what closing its window means; a signal still arrives as a close request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    sdl_host_watch_display();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        sdl_host_set_error("cannot open a display");
        return -1;
    }
    // X11 shows a window surface as a shared-memory image; left to itself SDL would first make a GL
    // context only to see whether to draw the surface through GL instead.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_StopTextInput();
    video_ready = true;
    return 0;
}

void host_quit() {
    if (video_ready && sdl_host_display_gone()) sdl_host_display_lost();
    for (SdlHostWindow& slot : windows) {
        if (slot.id != 0) destroy_window_slot(slot);
    }
    if (video_ready) {
        sdl_wayland_quit();
        SDL_Quit();
    }
    video_ready = false;
}

const char* host_last_error() { return last_error; }

const char* host_video_driver() {
    const char* driver = video_ready ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr ? driver : "none";
}

int host_window_create(const char* title_utf8, int x, int y, int client_w, int client_h) {
    if (!video_ready) {
        std::snprintf(last_error, sizeof last_error, "the host is not started");
        return 0;
    }
    if (!host_side_allowed(client_w) || !host_side_allowed(client_h)) {
        std::snprintf(last_error, sizeof last_error, "window size out of range");
        return 0;
    }
    SdlHostWindow* slot = nullptr;
    for (SdlHostWindow& candidate : windows) {
        if (candidate.id == 0) {
            slot = &candidate;
            break;
        }
    }
    if (slot == nullptr) {
        std::snprintf(last_error, sizeof last_error, "too many windows");
        return 0;
    }
    // The borders are unknown before the window manager frames the window, so a new window's client area
    // goes to (x, y); host_window_move places the outer corner.
    const int sdl_x = x == HostPositionCentred ? SDL_WINDOWPOS_CENTERED : x;
    const int sdl_y = y == HostPositionCentred ? SDL_WINDOWPOS_CENTERED : y;
    SDL_Window* window =
        SDL_CreateWindow(title_utf8 != nullptr ? title_utf8 : "", sdl_x, sdl_y, client_w, client_h, SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        sdl_host_set_error("cannot create a window");
        return 0;
    }
    *slot = SdlHostWindow{};
    slot->id = next_window_id++;
    slot->window = window;
    slot->wayland = sdl_wayland_frames_create(window);
    return slot->id;
}

void host_window_destroy(int window) {
    if (SdlHostWindow* slot = sdl_host_find_window(window)) destroy_window_slot(*slot);
}

void host_window_show(int window) {
    if (SdlHostWindow* slot = sdl_host_find_window(window)) {
        SDL_ShowWindow(slot->window);
        slot->shown_valid = false;
    }
}

void host_window_hide(int window) {
    if (SdlHostWindow* slot = sdl_host_find_window(window)) SDL_HideWindow(slot->window);
}

void host_window_set_title(int window, const char* title_utf8) {
    if (SdlHostWindow* slot = sdl_host_find_window(window)) {
        SDL_SetWindowTitle(slot->window, title_utf8 != nullptr ? title_utf8 : "");
    }
}

void host_window_set_icon(int window, const uint32_t* argb, int w, int h) {
    SdlHostWindow* slot = sdl_host_find_window(window);
    if (slot == nullptr || argb == nullptr || w <= 0 || h <= 0) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(slot->window, icon);
    SDL_FreeSurface(icon);
}

void host_window_move(int window, int x, int y) {
    SdlHostWindow* slot = sdl_host_find_window(window);
    if (slot == nullptr) return;
    int left = 0, top = 0;
    host_window_borders(window, &left, &top, nullptr, nullptr);
    SDL_SetWindowPosition(slot->window, x + left, y + top);
}

void host_window_position(int window, int* x, int* y) {
    int client_x = 0, client_y = 0, left = 0, top = 0;
    if (SdlHostWindow* slot = sdl_host_find_window(window)) {
        SDL_GetWindowPosition(slot->window, &client_x, &client_y);
        host_window_borders(window, &left, &top, nullptr, nullptr);
    }
    if (x != nullptr) *x = client_x - left;
    if (y != nullptr) *y = client_y - top;
}

void host_window_set_client_size(int window, int client_w, int client_h) {
    SdlHostWindow* slot = sdl_host_find_window(window);
    if (slot != nullptr && host_side_allowed(client_w) && host_side_allowed(client_h)) {
        SDL_SetWindowSize(slot->window, client_w, client_h);
        slot->shown_valid = false;
    }
}

void host_window_client_size(int window, int* client_w, int* client_h) {
    int w = 0, h = 0;
    if (SdlHostWindow* slot = sdl_host_find_window(window)) SDL_GetWindowSize(slot->window, &w, &h);
    if (client_w != nullptr) *client_w = w;
    if (client_h != nullptr) *client_h = h;
}

void host_window_borders(int window, int* left, int* top, int* right, int* bottom) {
    int t = 0, l = 0, b = 0, r = 0;
    SdlHostWindow* slot = sdl_host_find_window(window);
    if (slot == nullptr || SDL_GetWindowBordersSize(slot->window, &t, &l, &b, &r) != 0) t = l = b = r = 0;
    if (left != nullptr) *left = l;
    if (top != nullptr) *top = t;
    if (right != nullptr) *right = r;
    if (bottom != nullptr) *bottom = b;
}

void host_desktop_size(int* w, int* h) {
    SDL_DisplayMode mode{};
    if (!video_ready || SDL_GetDesktopDisplayMode(0, &mode) != 0) mode.w = mode.h = 0;
    if (w != nullptr) *w = mode.w;
    if (h != nullptr) *h = mode.h;
}

namespace {
int present(int window, const void* pixels, int pitch_bytes, int w, int h, int format, int wait_for_vblank,
            bool unchanged) {
    SdlHostWindow* slot = sdl_host_find_window(window);
    const int bytes_per_pixel = host_bytes_per_pixel(format);
    if (slot == nullptr || !host_present_allowed(pixels, pitch_bytes, w, h, format)) {
        std::snprintf(last_error, sizeof last_error, "bad present");
        return -1;
    }
    const unsigned char* rows = static_cast<const unsigned char*>(pixels);
    const size_t row_bytes = static_cast<size_t>(w) * static_cast<size_t>(bytes_per_pixel);
    // Nothing shows in a hidden or minimised window; it is drawn whole once it is back.
    const Uint32 flags = SDL_GetWindowFlags(slot->window);
    int first = 0, last = h - 1;
    const bool visible = (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
    // A frame like the one on screen is not drawn again, and of another only the rows that changed: a
    // program that redraws a still picture every frame then costs next to nothing.
    const bool still_shown =
        unchanged && slot->shown_valid && slot->shown_w == w && slot->shown_h == h && slot->shown_format == format;
    if (!visible || still_shown || !changed_rows(*slot, rows, pitch_bytes, w, h, format, row_bytes, &first, &last)) {
        if (!visible) slot->shown_valid = false;
        if (wait_for_vblank) pace_frame(*slot, false);
        return 0;
    }
    bool shown_by_compositor = false;
    if (slot->wayland != nullptr) {
        uint32_t* buffer = sdl_wayland_frames_begin(slot->wayland, w, h);
        if (buffer == nullptr) {
            slot->shown_valid = false;
            if (wait_for_vblank) pace_frame(*slot, false);
            return 0;
        }
        // The buffer may hold a frame older than the last: it is filled whole.
        for (int y = 0; y < h; ++y) {
            host_row_to_xrgb(rows + static_cast<size_t>(pitch_bytes) * static_cast<size_t>(y), w, format,
                             buffer + static_cast<size_t>(w) * static_cast<size_t>(y));
        }
        uint64_t wait_until = 0;
        if (wait_for_vblank) {
            const uint64_t now = sdl_host_ticks_us();
            wait_until = slot->last_frame_us != 0 && slot->last_frame_us + sdl_host_frame_interval_us > now
                             ? slot->last_frame_us + sdl_host_frame_interval_us
                             : now + sdl_host_frame_interval_us;
        }
        shown_by_compositor = sdl_wayland_frames_commit(slot->wayland, first, last - first + 1, wait_until);
    } else if (present_to_surface(*slot, rows, pitch_bytes, w, h, format, first, last) != 0) {
        sdl_host_set_error("cannot show a frame");
        slot->shown_valid = false;
        return -1;
    }
    remember_shown(*slot, rows, pitch_bytes, w, h, format, row_bytes, first, last);
    if (wait_for_vblank) pace_frame(*slot, shown_by_compositor);
    return 0;
}
}  // namespace

int host_window_present(int window, const void* pixels, int pitch_bytes, int w, int h, int format,
                        int wait_for_vblank) {
    return present(window, pixels, pitch_bytes, w, h, format, wait_for_vblank, false);
}

int host_window_present_unchanged(int window, const void* pixels, int pitch_bytes, int w, int h, int format,
                                  int wait_for_vblank) {
    return present(window, pixels, pitch_bytes, w, h, format, wait_for_vblank, true);
}
