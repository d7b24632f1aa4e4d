// host_sdl: start-up, windows and presenting.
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

constexpr uint64_t frame_interval_us = 1000000 / 60;

void destroy_window_slot(SdlHostWindow& slot) {
    if (slot.texture != nullptr) SDL_DestroyTexture(slot.texture);
    if (slot.renderer != nullptr) SDL_DestroyRenderer(slot.renderer);
    if (slot.window != nullptr) SDL_DestroyWindow(slot.window);
    std::free(slot.shown_pixels);
    slot = SdlHostWindow{};
}

// Waits out the rest of one 60th of a second since the last paced frame. After a present through a
// renderer that waits for the vertical blank this only takes over when it returns far too early
// (hidden or minimised windows).
void pace_frame(SdlHostWindow& slot, bool presented) {
    const uint64_t now = sdl_host_ticks_us();
    const uint64_t too_early = slot.vsync && presented ? frame_interval_us / 2 : frame_interval_us;
    if (slot.last_frame_us != 0 && now < slot.last_frame_us + too_early) {
        const uint64_t due = slot.last_frame_us + frame_interval_us;
        host_sleep_ms(static_cast<int>((due - now + 999) / 1000));
        slot.last_frame_us = due;
    } else {
        slot.last_frame_us = now;
    }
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

namespace {
// True when the frame given is the one on screen, pixel for pixel.
bool frame_is_shown(const SdlHostWindow& slot, const unsigned char* rows, int pitch_bytes, int w, int h, int format,
                    size_t row_bytes) {
    if (!slot.shown_valid || slot.shown_w != w || slot.shown_h != h || slot.shown_format != format) return false;
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(rows + static_cast<size_t>(pitch_bytes) * static_cast<size_t>(y),
                        slot.shown_pixels + row_bytes * static_cast<size_t>(y), row_bytes) != 0) {
            return false;
        }
    }
    return true;
}

// Keeps a copy of the frame now on screen; without room for it every frame is simply drawn.
void remember_shown(SdlHostWindow& slot, const unsigned char* rows, int pitch_bytes, int w, int h, int format,
                    size_t row_bytes) {
    const size_t bytes = row_bytes * static_cast<size_t>(h);
    if (slot.shown_capacity < bytes) {
        std::free(slot.shown_pixels);
        slot.shown_pixels = static_cast<unsigned char*>(std::malloc(bytes));
        slot.shown_capacity = slot.shown_pixels != nullptr ? bytes : 0;
    }
    slot.shown_valid = slot.shown_pixels != nullptr;
    if (!slot.shown_valid) return;
    for (int y = 0; y < h; ++y) {
        std::memcpy(slot.shown_pixels + row_bytes * static_cast<size_t>(y),
                    rows + static_cast<size_t>(pitch_bytes) * static_cast<size_t>(y), row_bytes);
    }
    slot.shown_w = w;
    slot.shown_h = h;
    slot.shown_format = format;
}
}  // namespace

int host_init() {
    if (video_ready) return 0;
    // The program decides what closing its window means; a signal still arrives as a close request.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        sdl_host_set_error("cannot open a display");
        return -1;
    }
    SDL_StopTextInput();
    video_ready = true;
    return 0;
}

void host_quit() {
    for (SdlHostWindow& slot : windows) {
        if (slot.id != 0) destroy_window_slot(slot);
    }
    if (video_ready) SDL_Quit();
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
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        sdl_host_set_error("cannot create a renderer");
        SDL_DestroyWindow(window);
        return 0;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    *slot = SdlHostWindow{};
    slot->id = next_window_id++;
    slot->window = window;
    slot->renderer = renderer;
    slot->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    slot->vsync_on = slot->vsync;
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

int host_window_present(int window, const void* pixels, int pitch_bytes, int w, int h, int format,
                        int wait_for_vblank) {
    SdlHostWindow* slot = sdl_host_find_window(window);
    const int bytes_per_pixel = format == HostPixelsRgb565 ? 2 : format == HostPixelsXrgb8888 ? 4 : 0;
    if (slot == nullptr || pixels == nullptr || !host_side_allowed(w) || !host_side_allowed(h) ||
        bytes_per_pixel == 0 || pitch_bytes < w * bytes_per_pixel) {
        std::snprintf(last_error, sizeof last_error, "bad present");
        return -1;
    }
    const unsigned char* rows = static_cast<const unsigned char*>(pixels);
    const size_t row_bytes = static_cast<size_t>(w) * static_cast<size_t>(bytes_per_pixel);
    // A frame like the one on screen is not drawn again: a program that redraws a still picture every
    // frame then costs next to nothing, which matters most where the renderer works in software.
    if (frame_is_shown(*slot, rows, pitch_bytes, w, h, format, row_bytes)) {
        if (wait_for_vblank) pace_frame(*slot, false);
        return 0;
    }
    // Both formats go through one 32-bit texture, converted here as in the headless host, so a frame
    // shows the same colours whatever the renderer would make of 5-6-5.
    if (slot->texture == nullptr || slot->texture_w != w || slot->texture_h != h) {
        if (slot->texture != nullptr) SDL_DestroyTexture(slot->texture);
        slot->texture = SDL_CreateTexture(slot->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (slot->texture == nullptr) {
            sdl_host_set_error("cannot create a texture");
            return -1;
        }
        slot->texture_w = w;
        slot->texture_h = h;
    }
    void* texture_pixels = nullptr;
    int texture_pitch = 0;
    if (SDL_LockTexture(slot->texture, nullptr, &texture_pixels, &texture_pitch) != 0) {
        sdl_host_set_error("cannot update the texture");
        return -1;
    }
    for (int y = 0; y < h; ++y) {
        host_row_to_xrgb(rows + static_cast<size_t>(pitch_bytes) * static_cast<size_t>(y), w, format,
                         reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(texture_pixels) +
                                                     static_cast<size_t>(texture_pitch) * static_cast<size_t>(y)));
    }
    SDL_UnlockTexture(slot->texture);
    SDL_SetRenderDrawColor(slot->renderer, 0, 0, 0, 255);
    SDL_RenderClear(slot->renderer);
    const SDL_Rect where{0, 0, w, h};  // unscaled, at the client area's top-left corner
    SDL_RenderCopy(slot->renderer, slot->texture, nullptr, &where);
    if (slot->vsync && slot->vsync_on != (wait_for_vblank != 0)) {
        slot->vsync_on = wait_for_vblank != 0;
        SDL_RenderSetVSync(slot->renderer, slot->vsync_on ? 1 : 0);
    }
    SDL_RenderPresent(slot->renderer);
    remember_shown(*slot, rows, pitch_bytes, w, h, format, row_bytes);
    if (wait_for_vblank) pace_frame(*slot, true);
    return 0;
}
