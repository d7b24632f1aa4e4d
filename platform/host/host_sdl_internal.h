// State shared by the files of host_sdl.
#pragma once

#include <SDL.h>

#include "host.h"

struct SdlWaylandFrames;

struct SdlHostWindow {
    int id;  // 0: slot free
    SDL_Window* window;
    // Frames in shared memory of our own on Wayland; null where SDL's window surface takes them.
    SdlWaylandFrames* wayland;
    uint64_t last_frame_us;  // when the last paced frame went out
    // The pixels of the frame on screen, as given (w x h in its format, rows packed), so that a frame
    // that repeats it is not drawn again and only the rows that changed are sent; stale once the window
    // was exposed, shown or resized.
    unsigned char* shown_pixels;
    size_t shown_capacity;
    int shown_w;
    int shown_h;
    int shown_format;
    bool shown_valid;
};

constexpr int sdl_host_max_windows = 16;
constexpr uint64_t sdl_host_frame_interval_us = 1000000 / 60;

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

// ---- a lost display (host_sdl_lost.cpp) ---------------------------------------------------------------
// Before SDL_Init: a broken connection to the X server ends the program through sdl_host_display_lost,
// and a request that fails no longer does.
void sdl_host_watch_display();
// True once the Wayland compositor's connection is broken (SDL then only reports a quit).
bool sdl_host_display_gone();
// One line on standard error and the end of the process, with status 1. Nothing else runs: every
// exit-time handler would talk to the display that is gone.
[[noreturn]] void sdl_host_display_lost();

// ---- frames on Wayland (host_sdl_wayland.cpp) ---------------------------------------------------------
// Null where the window is no Wayland window or the compositor offers no shared memory.
SdlWaylandFrames* sdl_wayland_frames_create(SDL_Window* window);
void sdl_wayland_frames_destroy(SdlWaylandFrames* frames);
// The pixels (w x h, 0x00RRGGBB, packed rows) of the buffer to fill next; null when the compositor
// holds every buffer still and releases none in time (the frame is then dropped).
uint32_t* sdl_wayland_frames_begin(SdlWaylandFrames* frames, int w, int h);
// Shows the buffer filled since begin; rows first_row to first_row + rows - 1 changed. With
// wait_until_us non-zero it waits for the compositor to show it until that time: true when it did.
bool sdl_wayland_frames_commit(SdlWaylandFrames* frames, int first_row, int rows, uint64_t wait_until_us);
// Commits the window's surface as it stands, so that what libdecor drew for the title bar since the last
// frame (it draws on subsurfaces, which show only with their parent's next commit) shows too.
void sdl_wayland_frames_refresh(SdlWaylandFrames* frames);
// Lets go of the compositor's objects, before SDL disconnects from it.
void sdl_wayland_quit();
// True once the connection to the compositor our frames go to is broken.
bool sdl_wayland_display_gone();
