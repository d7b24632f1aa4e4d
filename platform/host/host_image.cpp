// Pictures from memory: the format decided by content, here only; BMPs through the host's own reader,
// PNG, JPEG and TGA through SDL2_image once their structure and stated size are checked, so that a small
// file that claims a huge picture is refused before any pixel is allocated.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "host.h"
#include "host_bytes.h"
#include "host_image_check.h"

namespace {

// Decided from the bytes alone; it selects both the structure check and the decoder in
// host_image_decode.
enum class PictureKind { Unknown, Png, Jpeg, Bmp, Tga };

PictureKind kind_of(const unsigned char* p, size_t size) {
    // Four bytes are enough to choose the path; host_check_png compares the full eight-byte
    // signature afterwards.
    if (size >= 4 && std::memcmp(p, "\x89PNG", 4) == 0) return PictureKind::Png;
    if (size >= 2 && p[0] == 0xff && p[1] == 0xd8) return PictureKind::Jpeg;
    if (size >= 2 && p[0] == 'B' && p[1] == 'M') return PictureKind::Bmp;
    // Tested last because TGA has no signature and its header test is loose, so the formats with
    // fixed opening bytes must get their chance first.
    if (host_tga_header_plausible(p, size)) return PictureKind::Tga;
    return PictureKind::Unknown;
}

// host_bmp_read gets the limits and fills bmp before memory is allocated for the pixels. On
// success the buffer passes to *out and is released by host_image_free; on failure it is freed
// here and *out stays empty.
int decode_bmp(const void* data, size_t size, int max_side, size_t max_bytes, HostImage* out, const char** reason) {
    HostBmp bmp;
    if (host_bmp_read(data, size, max_side, max_bytes, &bmp, reason) != 0) return -1;
    uint32_t* pixels = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(bmp.w) * bmp.h * 4));
    if (pixels == nullptr) return host_fail(reason, "out of memory");
    if (host_bmp_decode(data, size, bmp, pixels, bmp.w, reason) != 0) {
        std::free(pixels);
        return -1;
    }
    *out = HostImage{pixels, bmp.w, bmp.h};
    return 0;
}

// The loader is named outright instead of letting SDL2_image detect the format, which it cannot do
// for TGA. A null result covers both a failed decode and a kind with no loader here.
SDL_Surface* decode_with_sdl(PictureKind kind, SDL_RWops* source) {
    switch (kind) {
        case PictureKind::Png:
            return IMG_LoadPNG_RW(source);
        case PictureKind::Jpeg:
            return IMG_LoadJPG_RW(source);
        case PictureKind::Tga:
            return IMG_LoadTGA_RW(source);
        default:
            return nullptr;
    }
}

// PNG, JPEG and TGA, already checked. The decoded surface is converted straight into the pixels handed
// out: one pass and one allocation of the picture's size.
int decode_through_sdl(PictureKind kind, const void* data, size_t size, int max_side, size_t max_bytes, HostImage* out,
                       const char** reason) {
    const char* corrupt = "corrupt picture data, or too large";
    // The cast to int holds because host_image_decode refuses sizes above 0x7fffffff.
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (source == nullptr) return host_fail(reason, "out of memory");
    SDL_Surface* decoded = decode_with_sdl(kind, source);
    // The loaders leave the source open, so it is closed here whether or not decoding worked. The
    // surface has its own pixels and no longer needs it.
    SDL_RWclose(source);
    if (decoded == nullptr) return host_fail(reason, corrupt);
    // Checked again on the decoder's own result, since these dimensions, not the ones read from
    // the header, size the allocation and the copy below. The null reason leaves the message to
    // the line that fails.
    if (host_image_size_allowed(decoded->w, decoded->h, max_side, max_bytes, nullptr) != 0) {
        SDL_FreeSurface(decoded);
        return host_fail(reason, corrupt);
    }
    const int w = decoded->w, h = decoded->h;
    uint32_t* pixels = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u));
    if (pixels == nullptr) {
        SDL_FreeSurface(decoded);
        return host_fail(reason, "out of memory");
    }
    // Stays -1 unless one of the two conversions succeeds, so a failure in either reaches the same
    // cleanup.
    int converted = -1;
    if (decoded->format->palette == nullptr && !SDL_HasColorKey(decoded)) {
        // Some surfaces give access to their pixels just while locked, so the lock must surround
        // the conversion.
        if (SDL_MUSTLOCK(decoded)) SDL_LockSurface(decoded);
        // The target pitch is w * 4: rows are handed out without padding, whatever the pitch of
        // the decoded surface.
        converted = SDL_ConvertPixels(w, h, decoded->format->format, decoded->pixels, decoded->pitch,
                                      SDL_PIXELFORMAT_ARGB8888, pixels, w * 4);
        if (SDL_MUSTLOCK(decoded)) SDL_UnlockSurface(decoded);
    } else {
        // A palette or a transparent colour (PNG's tRNS) is applied by a surface conversion only.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb != nullptr) {
            const size_t row_bytes = static_cast<size_t>(w) * 4u;
            // Copied row by row because SDL may pad the rows of argb, while the rows of pixels are
            // packed.
            for (int y = 0; y < h; ++y) {
                std::memcpy(reinterpret_cast<unsigned char*>(pixels) + row_bytes * static_cast<size_t>(y),
                            static_cast<const unsigned char*>(argb->pixels) +
                                static_cast<size_t>(argb->pitch) * static_cast<size_t>(y),
                            row_bytes);
            }
            SDL_FreeSurface(argb);
            converted = 0;
        }
    }
    SDL_FreeSurface(decoded);
    // By now both surfaces are gone and pixels is the one thing left to free.
    if (converted != 0) {
        std::free(pixels);
        return host_fail(reason, "out of memory");
    }
    *out = HostImage{pixels, w, h};
    return 0;
}

}  // namespace

int host_image_decode(const void* data, size_t size, int max_side, size_t max_bytes, HostImage* out,
                      const char** reason) {
    // Without out there is nowhere to put a picture. Past this test *out is emptied first, so a
    // later failure leaves a null pointer and zero sizes that host_image_free accepts.
    if (out == nullptr) return host_fail(reason, "no picture to fill");
    *out = HostImage{nullptr, 0, 0};
    if (data == nullptr || size == 0) return host_fail(reason, "empty file");
    if (size > 0x7fffffff) return host_fail(reason, "file too large");
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const PictureKind kind = kind_of(bytes, size);
    uint64_t w = 0, h = 0;
    int checked = -1;
    // BMP returns straight away because its reader does its own checking. The other kinds leave
    // the switch with a verdict in checked and the stated size in w and h.
    switch (kind) {
        case PictureKind::Bmp:
            return decode_bmp(data, size, max_side, max_bytes, out, reason);
        case PictureKind::Png:
            checked = host_check_png(bytes, size, &w, &h, reason);
            break;
        case PictureKind::Jpeg:
            checked = host_check_jpeg(bytes, size, &w, &h, reason);
            break;
        case PictureKind::Tga:
            checked = host_check_tga(bytes, size, &w, &h, reason);
            break;
        case PictureKind::Unknown:
            return host_fail(reason, "unknown picture format");
    }
    // The structure check comes first: w and h mean something just when it returned 0. Either
    // failure has already set the reason.
    if (checked != 0 || host_image_size_allowed(w, h, max_side, max_bytes, reason) != 0) return -1;
    return decode_through_sdl(kind, data, size, max_side, max_bytes, out, reason);
}

// The pixels come from malloc, so they go back through free. Clearing the image afterwards means a
// second call on it frees nothing more.
void host_image_free(HostImage* image) {
    if (image == nullptr) return;
    std::free(image->pixels);
    *image = HostImage{nullptr, 0, 0};
}
