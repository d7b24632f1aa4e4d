// Picture decoding by content: PNG, JPEG, BMP and TGA through the host (after checking that the file is
// whole), DDS (uncompressed, DXT1, DXT3, DXT5) and the raw "BGRA" layout here.
#pragma once

#include <cstddef>
#include <cstdint>

struct KitDecoded {
    uint32_t* argb;  // 0xAARRGGBB, w x h, top row first
    int w;
    int h;
    int host_owned;  // freed by host_image_free rather than free()
};

// 0 on success; -1 with the reason in *reason. Sides of 1 to max_side and at most max_bytes of pixels.
int kit_decode_picture(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                       const char** reason);
void kit_decoded_free(KitDecoded* picture);

// The parts of it with no host behind them, for tests and the fuzzer.
int kit_decode_dds(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                   const char** reason);
int kit_decode_bgra(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                    const char** reason);
// 0 when the file is complete as far as its own structure tells; -1 with a reason.
int kit_check_png(const unsigned char* data, size_t size, const char** reason);
int kit_check_jpeg(const unsigned char* data, size_t size, const char** reason);
int kit_check_bmp(const unsigned char* data, size_t size, const char** reason);
int kit_check_tga(const unsigned char* data, size_t size, const char** reason);
