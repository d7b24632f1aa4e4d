// State shared by the files of host_sdl.
#pragma once

#include <SDL.h>

#include "host.h"

struct SdlHostWindow {
    int id;  // 0: slot free
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    int texture_w;
    int texture_h;
    bool vsync;              // the renderer can wait for the vertical blank itself
    bool vsync_on;           // and is set to
    uint64_t last_frame_us;  // when the last paced frame went out
    // The pixels of the frame on screen, as given (w x h in its format, rows packed), so that a frame
    // that repeats it is not drawn again; stale once the window was exposed, shown or resized.
    unsigned char* shown_pixels;
    size_t shown_capacity;
    int shown_w;
    int shown_h;
    int shown_format;
    bool shown_valid;
};

constexpr int sdl_host_max_windows = 16;

SdlHostWindow* sdl_host_find_window(int id);
// Our window id of an SDL window id, 0 if it is none of ours.
int sdl_host_window_of(Uint32 sdl_window_id);
// The first open window, 0 if none.
int sdl_host_first_window();
bool sdl_host_video_ready();
// The window must be drawn again at its next present (exposed, shown, resized).
void sdl_host_window_needs_redraw(int id);
void sdl_host_set_error(const char* what);
uint64_t sdl_host_ticks_us();
