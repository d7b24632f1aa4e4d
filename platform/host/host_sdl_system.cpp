// host_sdl: clock, sleep and message boxes.
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "host_sdl_internal.h"

uint64_t sdl_host_ticks_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

uint64_t host_ticks_ms() { return sdl_host_ticks_us() / 1000u; }

void host_sleep_ms(int ms) {
    if (ms <= 0) return;
    timespec wait{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void host_message_box(int owner_window, const char* caption_utf8, const char* text_utf8, int icon) {
    const char* caption = caption_utf8 != nullptr ? caption_utf8 : "";
    const char* text = text_utf8 != nullptr ? text_utf8 : "";
    Uint32 flags = 0;
    if (icon == HostIconInformation) flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == HostIconWarning) flags = SDL_MESSAGEBOX_WARNING;
    if (icon == HostIconError) flags = SDL_MESSAGEBOX_ERROR;
    SdlHostWindow* owner = sdl_host_find_window(owner_window);
    // SDL opens a display of its own for the box when the host has none yet.
    if (SDL_ShowSimpleMessageBox(flags, caption, text, owner != nullptr ? owner->window : nullptr) == 0) return;
    std::fprintf(stderr, "%s: %s\n", caption, text);
}
