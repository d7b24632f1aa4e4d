/*
 * Turns one row of pixels into 0x00RRGGBB; any format but HostPixelsRgb565 is read as four bytes a
 * pixel.
 */
#include "host_pixels.h"

#include <cstring>

#include "host.h"

void host_row_to_xrgb(const void* row, int w, int format, uint32_t* out) {
    const unsigned char* bytes = static_cast<const unsigned char*>(row);
    if (format == HostPixelsRgb565) {
        for (int x = 0; x < w; ++x) {
            uint16_t pixel;
            std::memcpy(&pixel, bytes + 2 * x, 2);
            out[x] = host_rgb565_to_xrgb(pixel);
        }
    } else {
        for (int x = 0; x < w; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, bytes + 4 * x, 4);
            // Clears the top byte, so 0xff123456 becomes 0x00123456.
            out[x] = pixel & 0x00ffffffu;
        }
    }
}
