// host_sdl: the end of a program whose display is gone. Xlib's own handler of a broken connection
// calls exit, whose exit-time handlers (SDL_Quit among them) then wait on the dead connection for ever;
// on Wayland SDL only reports a quit, which a program takes for its window being closed.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host_sdl_internal.h"

namespace {
int on_x_connection_broken(Display*) { sdl_host_display_lost(); }
}  // namespace

void sdl_host_watch_display() {
    // SDL loads the same libX11 the program links, so this handler is the one its connection calls.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) XSetIOErrorHandler(on_x_connection_broken);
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
