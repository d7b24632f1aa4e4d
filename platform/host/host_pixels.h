// Pixel format conversion shared by both hosts, so that a frame looks the same on either.
#pragma once

#include <cstdint>

#include "host.h"

// A 5-6-5 pixel as 0x00RRGGBB, each channel widened by repeating its top bits (0x1f becomes 0xff).
inline uint32_t host_rgb565_to_xrgb(uint16_t pixel) {
    const uint32_t r = (pixel >> 11) & 0x1f;
    const uint32_t g = (pixel >> 5) & 0x3f;
    const uint32_t b = pixel & 0x1f;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// One row of w pixels in the given HostPixelFormat, as 0x00RRGGBB. The source needs no alignment.
void host_row_to_xrgb(const void* row, int w, int format, uint32_t* out);

// Bytes per pixel of a HostPixelFormat; 0 for any other value.
inline int host_bytes_per_pixel(int format) {
    return format == HostPixelsRgb565 ? 2 : format == HostPixelsXrgb8888 ? 4 : 0;
}

// True for the pixels of a present both hosts accept: w x h within the window limits, a known format and
// rows at least w pixels apart.
inline bool host_present_allowed(const void* pixels, int pitch_bytes, int w, int h, int format) {
    return pixels != nullptr && host_side_allowed(w) && host_side_allowed(h) && host_bytes_per_pixel(format) != 0 &&
           pitch_bytes >= w * host_bytes_per_pixel(format);
}
