// host_sdl: SDL's events into the host's.
#include "host_keys.h"
#include "host_sdl_internal.h"

namespace {
// The host event of an SDL event; false for the many SDL events the programs never see.
bool translate(const SDL_Event& in, HostEvent* out) {
    *out = HostEvent{};
    switch (in.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out->type = in.type == SDL_KEYDOWN ? HostEventKeyDown : HostEventKeyUp;
            // 0 when the key went to a window that is none of ours; the event is still passed on.
            out->window = sdl_host_window_of(in.key.windowID);
            out->dik_code = host_dik_from_scancode(in.key.keysym.scancode);
            out->virtual_key = host_vk_from_key(in.key.keysym.scancode, in.key.keysym.sym);
            out->repeat = in.type == SDL_KEYDOWN && in.key.repeat != 0 ? 1 : 0;
            return true;
        case SDL_WINDOWEVENT:
            out->window = sdl_host_window_of(in.window.windowID);
            // Every change of a Wayland window's state (focus, size, ...) may have redrawn its title bar.
            if (SdlHostWindow* slot = sdl_host_find_window(out->window); slot != nullptr && slot->wayland != nullptr)
                sdl_wayland_frames_refresh(slot->wayland);
            switch (in.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The remembered frame no longer counts, so the next present draws the window
                    // whole; the program itself hears nothing of it.
                    sdl_host_window_needs_redraw(out->window);
                    return false;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out->type = HostEventFocusGained;
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out->type = HostEventFocusLost;
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out->type = HostEventMinimised;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    // Marked before the program hears of it, so that a present made in answer is
                    // not skipped as a repeat of the frame on screen.
                    sdl_host_window_needs_redraw(out->window);
                    out->type = HostEventRestored;
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    out->type = HostEventCloseRequested;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                    sdl_host_window_needs_redraw(out->window);
                    out->type = HostEventExposed;
                    return true;
                default:
                    return false;
            }
        case SDL_QUIT:
            // SDL's word for a Wayland compositor gone as well as for a signal such as SIGINT or SIGTERM,
            // which asks the program's window to close.
            if (sdl_host_display_gone()) sdl_host_display_lost();
            out->type = HostEventCloseRequested;
            // A quit names no window, so the first open one gets the request, or 0 when none is
            // open.
            out->window = sdl_host_first_window();
            return true;
        default:
            return false;
    }
}
}  // namespace

// Takes events off SDL's queue until translate accepts one; those it turns down are gone, though
// their effect on the window's state stays. 0 means the queue ran empty. With a null event the
// accepted one is still used up.
int host_poll_event(HostEvent* event) {
    if (!sdl_host_video_ready()) return 0;
    HostEvent translated{};
    SDL_Event raw;
    while (SDL_PollEvent(&raw) != 0) {
        if (translate(raw, &translated)) {
            if (event != nullptr) *event = translated;
            return 1;
        }
    }
    return 0;
}

// A negative timeout waits without limit, zero only looks at what is queued, and a positive one
// bounds the whole call.
int host_wait_event(HostEvent* event, int timeout_ms) {
    if (!sdl_host_video_ready()) {
        // Sleeps the timeout out, so that a caller's loop keeps its pace without a display too.
        if (timeout_ms > 0) host_sleep_ms(timeout_ms);
        return 0;
    }
    // Fixed once, so that events translate turns down do not stretch the wait: with 100 ms given
    // and such an event after 30, the next wait gets 70.
    const uint64_t deadline = host_ticks_ms() + static_cast<uint64_t>(timeout_ms > 0 ? timeout_ms : 0);
    HostEvent translated{};
    SDL_Event raw;
    for (;;) {
        int got = 0;
        if (timeout_ms < 0) {
            got = SDL_WaitEvent(&raw);
        } else {
            const uint64_t now = host_ticks_ms();
            const int left = now < deadline ? static_cast<int>(deadline - now) : 0;
            // With no time left it still polls, so an event already queued is delivered even after
            // the deadline.
            got = left > 0 ? SDL_WaitEventTimeout(&raw, left) : SDL_PollEvent(&raw);
            if (got == 0 && sdl_host_display_gone()) sdl_host_display_lost();
            // Needs both an empty queue and no time left; a wait that came back early goes round
            // again.
            if (got == 0 && left == 0) return 0;
        }
        if (got != 0 && translate(raw, &translated)) {
            if (event != nullptr) *event = translated;
            return 1;
        }
        if (got == 0 && timeout_ms < 0) return 0;  // SDL reported an error: never spin on it
    }
}
