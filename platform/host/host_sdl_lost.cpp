// host_sdl: the end of a program whose display is gone. Xlib's own handler of a broken connection
// calls exit, whose exit-time handlers (SDL_Quit among them) then wait on the dead connection for ever;
// on Wayland SDL only reports a quit, which a program takes for its window being closed.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host_sdl_internal.h"

namespace {
int on_x_connection_broken(Display*) { sdl_host_display_lost(); }

// Xlib's own handler of a failed request ends the program. The requests that fail are SDL's, about a
// window already gone (a wake-up it sends to a window being destroyed), and are reported long after,
// even as SDL closes its connections at the very end: they are let pass. SDL sets handlers of its own
// around the requests whose failure it expects, and puts back the one it found at start.
int on_x_request_failed(Display*, XErrorEvent*) { return 0; }
}  // namespace

void sdl_host_watch_display() {
    // SDL loads the same libX11 the program links, so these handlers are the ones its connections call.
    XSetIOErrorHandler(on_x_connection_broken);
    XSetErrorHandler(on_x_request_failed);
}

bool sdl_host_display_gone() { return sdl_wayland_display_gone(); }

void sdl_host_display_lost() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const bool on_wayland = sdl_wayland_display_gone();
    const char* name = on_wayland ? (wayland != nullptr ? wayland : "wayland-0") : (x11 != nullptr ? x11 : "");
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s: the connection to the display %s was lost\n",
                                     program_invocation_short_name, name);
    if (length > 0) {
        const size_t bytes = static_cast<size_t>(length) < sizeof line ? static_cast<size_t>(length) : sizeof line - 1;
        const ssize_t ignored = write(STDERR_FILENO, line, bytes);
        (void)ignored;
    }
    _exit(1);
}
