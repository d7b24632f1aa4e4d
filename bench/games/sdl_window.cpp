// The yardstick of the games' start-up and idle costs: the least an SDL program does to show a picture.
//   sdl_window WIDTH HEIGHT [default|plain [X Y]]
// Opens a window titled "SDL window (default)" or "SDL window (plain)" of WIDTH x HEIGHT at (X, Y) (the
// screen's top-left corner unless given), presents one frame through the
// window surface (a colour ramp, so that an observer can tell it from an empty window), then waits for
// events, presenting again only when the window is exposed, until it is closed or gets a signal.
// "default" leaves the surface to SDL, which backs it with a GL texture where it can; "plain" keeps it
// in plain memory, with no GL context.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t ramp_pixel(int x, int y) {
    return 0xff000000u | uint32_t(x & 255) << 16 | uint32_t(y & 255) << 8 | uint32_t((x + y) & 255);
}

void fill_ramp(void* pixels, int pitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(pixels) + size_t(pitch) * y);
        for (int x = 0; x < w; ++x) row[x] = ramp_pixel(x, y);
    }
}

bool present(SDL_Window* window, int w, int h) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return false;
    SDL_Surface* ramp = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (ramp == nullptr) return false;
    fill_ramp(ramp->pixels, ramp->pitch, w, h);
    SDL_BlitSurface(ramp, nullptr, surface, nullptr);
    SDL_FreeSurface(ramp);
    return SDL_UpdateWindowSurface(window) == 0;
}

int usage() {
    std::fprintf(stderr, "usage: sdl_window WIDTH HEIGHT [default|plain [X Y]]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4 && argc != 6) return usage();
    const int w = std::atoi(argv[1]);
    const int h = std::atoi(argv[2]);
    const bool plain = argc > 3 && std::strcmp(argv[3], "plain") == 0;
    const int x = argc == 6 ? std::atoi(argv[4]) : 0;
    const int y = argc == 6 ? std::atoi(argv[5]) : 0;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return usage();
    if (argc > 3 && !plain && std::strcmp(argv[3], "default") != 0) return usage();
    if (plain) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(plain ? "SDL window (plain)" : "SDL window (default)", x, y, w, h, 0);
    int status = window != nullptr && present(window, w, h) ? 0 : 1;
    SDL_Event event;
    while (status == 0 && SDL_WaitEvent(&event) != 0) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED && !present(window, w, h)) {
            status = 1;
        }
    }
    if (status != 0) std::fprintf(stderr, "sdl_window: %s\n", SDL_GetError());
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
