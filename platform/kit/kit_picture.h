// Loaded pictures: held in the screen's 5-6-5 format as, per row, the spans that are drawn, so that
// drawing copies opaque spans whole and never tests a pixel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit_decode.h"
#include "kit_internal.h"

struct KitSpan {
    uint16_t x;
    uint16_t length;
    uint8_t blended;  // 1: pixels with an alpha between 0 and 255
};

struct KitRowStart {
    uint32_t span;   // its first span
    uint32_t pixel;  // the first pixel of that span in the packed pixels
};

// The spans of one set of pixels and their pixels packed one after the other in row order, so that
// drawing reads one stream as a run-length blit does.
struct KitPictureLayer {
    KitSpan* spans;
    KitRowStart* rows;  // h + 1: row y has spans rows[y].span .. rows[y + 1].span - 1
    uint16_t* pixels;   // 565; null for a layer of black pixels
    uint8_t* alpha;     // beside pixels; null when nothing is blended
    int solid;          // every row one opaque span of the whole width: rows follow each other
    size_t bytes;       // what it holds, taken from the pictures' budget
};

// Without transparency a picture draws its pixels of pure black too. Drawn with transparency: the
// layer "keyed"; drawn without: "keyed" and "black" together (their pixels never overlap), or "whole"
// where a picture was built for that flag alone.
struct KitPicture {
    int used;
    uint64_t serial;  // one of its own for every picture built, never reused: its pixels never change
    int w;
    int h;
    KitPictureLayer keyed;  // every pixel with alpha above 0 but pure black
    KitPictureLayer black;  // the pure black pixels with alpha above 0
    KitPictureLayer whole;  // every pixel with alpha above 0
    int has_keyed, has_black, has_whole;
};

// Builds a picture from decoded pixels, with alpha (when not null) replacing the pixels' own: the layers
// of both transparency flags, or with only_flag 0 or 1 just that one (a picture drawn once and freed).
// A layer holds no more than the picture decoded (KitMaxPictureBytes), and the layers' bytes are taken from
// the pictures' budget: both are checked while the spans are counted, before anything is allocated.
// KitOk, or KitFailed with the reason.
constexpr int KitPictureBothFlags = -1;
int kit_picture_build(const KitDecoded& decoded, const uint8_t* alpha, int only_flag, KitPicture* picture,
                      const char** reason);
// The bytes a layer of span_count spans in h rows holds, with colour_pixels 5-6-5 pixels and alpha_pixels
// alpha bytes.
size_t kit_layer_bytes(size_t span_count, size_t colour_pixels, size_t alpha_pixels, int h);
void kit_picture_release(KitPicture* picture);
// Draws into a 640x480 target, clipped at its edges, with the current draw bright; nothing when the
// picture was not built for the flag.
void kit_picture_draw(const KitPicture& picture, uint16_t* target, int x, int y, int transparent);

// The pool behind the handles.
KitPicture* kit_picture_at(int handle);

// Brightness (0 to 255) of a 0xAARRGGBB pixel, as an "_a" companion gives alpha.
inline uint8_t kit_brightness(uint32_t pixel) {
    uint32_t r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
    return static_cast<uint8_t>((r * 77 + g * 151 + b * 28) >> 8);
}
