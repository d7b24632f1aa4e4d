// Picture decoding with SDL2_image, from memory. The stated size (and a JPEG's count of scans) is checked
// before decoding, so a small file that claims a huge picture is refused before any pixel is allocated.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "host.h"

namespace {
enum class PictureKind { Unknown, Png, Jpeg, Bmp, Tga };

uint32_t read_be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint32_t read_le16(const unsigned char* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }
int32_t read_le32(const unsigned char* p) {
    return static_cast<int32_t>(uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
                                (uint32_t{p[3]} << 24));
}

PictureKind kind_of(const unsigned char* p, size_t size) {
    if (size >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) return PictureKind::Png;
    if (size >= 3 && p[0] == 0xff && p[1] == 0xd8 && p[2] == 0xff) return PictureKind::Jpeg;
    if (size >= 2 && p[0] == 'B' && p[1] == 'M') return PictureKind::Bmp;
    // TGA has no signature: take a header whose colour map and image types are ones TGA defines.
    if (size >= 18) {
        const int colour_map_type = p[1];
        const int image_type = p[2];
        const bool known_type = image_type == 1 || image_type == 2 || image_type == 3 || image_type == 9 ||
                                image_type == 10 || image_type == 11;
        if (colour_map_type <= 1 && known_type) return PictureKind::Tga;
    }
    return PictureKind::Unknown;
}

// A JPEG's size from its first start-of-frame marker; false when there is none, or when the file holds
// more than HostMaxJpegScans scans (each costs the decoder a pass over the whole picture). Every segment
// and the data of every scan is walked to the end marker.
bool jpeg_stated_size(const unsigned char* p, size_t size, long long* w, long long* h) {
    bool framed = false;
    int scans = 0;
    size_t at = 2;
    while (at + 2 <= size) {
        if (p[at] != 0xff) return false;
        const int marker = p[at + 1];
        if (marker == 0xff) {
            ++at;
            continue;
        }
        if (marker == 0xd9) return framed;
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (at + 4 > size) return false;
        const size_t length = (size_t{p[at + 2]} << 8) | p[at + 3];
        if (length < 2 || length > size - at - 2) return false;
        const bool start_of_frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (start_of_frame && !framed) {
            if (length < 7) return false;
            *h = (static_cast<long long>(p[at + 5]) << 8) | p[at + 6];
            *w = (static_cast<long long>(p[at + 7]) << 8) | p[at + 8];
            framed = true;
        }
        at += 2 + length;
        if (marker != 0xda) continue;
        if (++scans > HostMaxJpegScans) return false;
        // The scan's data ends at the first marker that is neither a stuffed 0x00 nor a restart marker.
        while (at + 1 < size &&
               !(p[at] == 0xff && p[at + 1] != 0x00 && p[at + 1] != 0xff && (p[at + 1] < 0xd0 || p[at + 1] > 0xd7))) {
            ++at;
        }
    }
    return false;
}

// The width and height the file states, before decoding; false when the header cannot be read.
bool stated_size(PictureKind kind, const unsigned char* p, size_t size, long long* w, long long* h) {
    switch (kind) {
        case PictureKind::Png:
            if (size < 24 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
            *w = read_be32(p + 16);
            *h = read_be32(p + 20);
            return true;
        case PictureKind::Bmp:
            if (size < 26) return false;
            if (read_le32(p + 14) == 12) {  // the old OS/2 header holds 16-bit sizes
                *w = read_le16(p + 18);
                *h = read_le16(p + 20);
            } else {
                *w = read_le32(p + 18);
                *h = read_le32(p + 22);
                if (*h < 0) *h = -*h;  // top-down rows
            }
            return true;
        case PictureKind::Tga:
            *w = read_le16(p + 12);
            *h = read_le16(p + 14);
            return true;
        case PictureKind::Jpeg:
            return jpeg_stated_size(p, size, w, h);
        case PictureKind::Unknown:
            break;
    }
    return false;
}

bool size_allowed(long long w, long long h, int max_side, size_t max_bytes) {
    if (w <= 0 || h <= 0 || w > max_side || h > max_side) return false;
    return static_cast<unsigned long long>(w) * static_cast<unsigned long long>(h) * 4u <= max_bytes;
}

SDL_Surface* decode(PictureKind kind, SDL_RWops* source) {
    switch (kind) {
        case PictureKind::Png:
            return IMG_LoadPNG_RW(source);
        case PictureKind::Jpeg:
            return IMG_LoadJPG_RW(source);
        case PictureKind::Bmp:
            return IMG_LoadBMP_RW(source);
        case PictureKind::Tga:
            return IMG_LoadTGA_RW(source);
        case PictureKind::Unknown:
            break;
    }
    return nullptr;
}
}  // namespace

int host_image_decode(const void* data, size_t size, int max_side, size_t max_bytes, HostImage* out) {
    if (out == nullptr) return -1;
    *out = HostImage{nullptr, 0, 0};
    if (data == nullptr || size == 0 || size > 0x7fffffff) return -1;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const PictureKind kind = kind_of(bytes, size);
    long long stated_w = 0;
    long long stated_h = 0;
    if (!stated_size(kind, bytes, size, &stated_w, &stated_h)) return -1;
    if (!size_allowed(stated_w, stated_h, max_side, max_bytes)) return -1;

    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) return -1;
    SDL_Surface* decoded = decode(kind, source);
    SDL_RWclose(source);
    if (decoded == nullptr) return -1;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (argb == nullptr) return -1;
    if (!size_allowed(argb->w, argb->h, max_side, max_bytes)) {
        SDL_FreeSurface(argb);
        return -1;
    }
    const size_t row_bytes = static_cast<size_t>(argb->w) * 4u;
    uint32_t* pixels = static_cast<uint32_t*>(std::malloc(row_bytes * static_cast<size_t>(argb->h)));
    if (pixels == nullptr) {
        SDL_FreeSurface(argb);
        return -1;
    }
    const unsigned char* row = static_cast<const unsigned char*>(argb->pixels);
    for (int y = 0; y < argb->h; ++y) {
        std::memcpy(reinterpret_cast<unsigned char*>(pixels) + row_bytes * static_cast<size_t>(y),
                    row + static_cast<size_t>(argb->pitch) * static_cast<size_t>(y), row_bytes);
    }
    out->pixels = pixels;
    out->w = argb->w;
    out->h = argb->h;
    SDL_FreeSurface(argb);
    return 0;
}

void host_image_free(HostImage* image) {
    if (image == nullptr) return;
    std::free(image->pixels);
    *image = HostImage{nullptr, 0, 0};
}
