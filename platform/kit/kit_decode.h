// Picture decoding by content: DDS (uncompressed, DXT1, DXT3, DXT5) and the raw "BGRA" layout here, every
// other format through the host, which decides it (PNG, JPEG, BMP, TGA).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit_internal.h"

struct KitDecoded {
    uint32_t* argb;  // 0xAARRGGBB, w x h, top row first
    int w;
    int h;
    int host_owned;  // freed by host_image_free rather than free()
};

// KitOk, or KitFailed with the reason in *reason. Sides of 1 to max_side and at most max_bytes of pixels.
int kit_decode_picture(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                       const char** reason);
void kit_decoded_free(KitDecoded* picture);

// The formats of the kit's own, for tests and the fuzzer.
int kit_decode_dds(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                   const char** reason);
int kit_decode_bgra(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                    const char** reason);
