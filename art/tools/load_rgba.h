// What the picture tools share: a rendered PNG read as 8-bit RGBA rows.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

// The picture at path as an RGBA32 surface (free it with SDL_FreeSurface), or null after a line on
// standard error that names the tool.
inline SDL_Surface* load_rgba(const char* tool, const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        std::fprintf(stderr, "%s: %s: %s\n", tool, path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) std::fprintf(stderr, "%s: %s\n", tool, SDL_GetError());
    return rgba;
}
