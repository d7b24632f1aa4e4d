// Rectangle copies between 32-bit surfaces, clipped to both surfaces.
#pragma once

#include <cstdint>

struct Surface {
    uint32_t* pixels;  // 0x00RRGGBB, top row first
    int width;
    int height;
    int pitch;  // in pixels
};

enum RasterOperation {
    RasterCopy,   // destination = source
    RasterOr,     // destination |= source
    RasterAnd,    // destination &= source
    RasterWhite,  // destination = white, no source
    RasterBlack,  // destination = black, no source
};

// No surface of this layer is wider.
constexpr int RasterMaxWidth = 16384;
constexpr uint32_t RasterWhitePixel = 0x00FFFFFF;

// Fills a rectangle, clipped to the surface.
void raster_fill(const Surface& destination, int x, int y, int width, int height, uint32_t colour);

// The source may be the destination itself, overlapping or not. source is ignored by RasterWhite
// and RasterBlack and must not be null for the others.
void raster_blit(const Surface& destination, int x, int y, int width, int height, const Surface* source, int source_x,
                 int source_y, RasterOperation operation);
