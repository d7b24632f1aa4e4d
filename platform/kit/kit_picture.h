// Loaded pictures: held in the screen's 5-6-5 format with, per row and per transparency flag, the spans
// that are drawn, so that drawing copies opaque spans whole and never tests a pixel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit_decode.h"
#include "kit_internal.h"

struct KitSpan {
    uint16_t x;
    uint16_t length;
    uint8_t blended;  // 1: pixels with an alpha between 0 and 255
    uint32_t offset;  // of its first pixel in the packed pixels
};

// Per transparency flag ([0]: drawn without it, [1]: with it, black skipped): the spans that are drawn
// and their pixels packed one after the other, so drawing reads one stream as a run-length blit does.
struct KitPictureLayer {
    KitSpan* spans;
    uint32_t* rows;    // h + 1 indices into spans: row y has spans rows[y] .. rows[y + 1] - 1
    uint16_t* pixels;  // 565
    uint8_t* alpha;    // beside pixels; null when nothing is blended
    int solid;         // every row one opaque span of the whole width: rows follow each other
    size_t bytes;      // what it holds, taken from the pictures' budget
};

struct KitPicture {
    int used;
    int w;
    int h;
    KitPictureLayer layers[2];
    char path_utf8[512];  // where it was loaded from, for the log and the test records
};

// Builds a picture from decoded pixels, with alpha (when not null) replacing the pixels' own: the layers
// of both transparency flags, or with only_flag 0 or 1 just that one (a picture drawn once and freed).
// A layer holds no more than the picture decoded (KitMaxPictureBytes), and the layers' bytes are taken from
// the pictures' budget: both are checked while the spans are counted, before anything is allocated.
// KitOk, or KitFailed with the reason.
constexpr int KitPictureBothFlags = -1;
int kit_picture_build(const KitDecoded& decoded, const uint8_t* alpha, int only_flag, KitPicture* picture,
                      const char** reason);
// The bytes a layer of span_count spans over pixel_count pixels in h rows holds, with an alpha byte beside
// each pixel when blended.
size_t kit_layer_bytes(size_t span_count, size_t pixel_count, bool blended, int h);
void kit_picture_release(KitPicture* picture);
// Draws into a 640x480 target, clipped at its edges, with the current draw bright; nothing when the
// flag's layer was not built.
void kit_picture_draw(const KitPicture& picture, uint16_t* target, int x, int y, int transparent);

// The pool behind the handles.
KitPicture* kit_picture_at(int handle);

// Brightness (0 to 255) of a 0xAARRGGBB pixel, as an "_a" companion gives alpha.
inline uint8_t kit_brightness(uint32_t pixel) {
    uint32_t r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
    return static_cast<uint8_t>((r * 77 + g * 151 + b * 28) >> 8);
}
