/*
 * Copies, combines and fills rectangles of 32-bit pixels row by row, after cutting them to what
 * the surfaces hold. raster_blit clips against the target first and the source second, moves the
 * opposite corner along with each cut, and only then forms pixel pointers. Plain copies use
 * memmove or memcpy; the other operations and raster_fill use the row loops, whose restrict
 * pointers demand that target and source never overlap. A combining blit within one surface
 * therefore passes each row through a static buffer, so such blits must not run on two threads at
 * once.
 */
#include "raster.h"

#include <algorithm>
#include <cstring>

namespace {

// Plain loops over restrict pointers: the compiler turns them into vector code.
void row_or(uint32_t* __restrict target, const uint32_t* __restrict source, int count) {
    for (int i = 0; i < count; ++i) target[i] |= source[i];
}

void row_and(uint32_t* __restrict target, const uint32_t* __restrict source, int count) {
    for (int i = 0; i < count; ++i) target[i] &= source[i];
}

void row_fill(uint32_t* __restrict target, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) target[i] = value;
}

}  // namespace

void raster_blit(const Surface& destination, int x_in, int y_in, int width_in, int height_in, const Surface* source,
                 int source_x_in, int source_y_in, RasterOperation operation) {
    const bool reads_source = operation == RasterCopy || operation == RasterOr || operation == RasterAnd;
    if (reads_source && source == nullptr) return;
    // 64-bit copies keep the clipping sums from overflowing: source_x 2147483647 with x -10
    // becomes 2147483657, which no int holds.
    int64_t x = x_in, y = y_in, width = width_in, height = height_in;
    int64_t source_x = source_x_in, source_y = source_y_in;
    if (width <= 0 || height <= 0 || destination.pixels == nullptr) return;
    // The source corner moves with the cut, so the remaining pixels keep their partners: x -3,
    // width 10, source_x 5 becomes x 0, width 7, source_x 8.
    if (x < 0) {
        source_x -= x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        source_y -= y;
        height += y;
        y = 0;
    }
    width = std::min<int64_t>(width, destination.width - x);
    height = std::min<int64_t>(height, destination.height - y);
    if (reads_source) {
        // The same cut the other way round: source_x -2, x 4, width 10 becomes source_x 0, x 6,
        // width 8. The right edge stays at 14, so the target clip above still holds.
        if (source_x < 0) {
            x -= source_x;
            width += source_x;
            source_x = 0;
        }
        if (source_y < 0) {
            y -= source_y;
            height += source_y;
            source_y = 0;
        }
        width = std::min<int64_t>(width, source->width - source_x);
        height = std::min<int64_t>(height, source->height - source_y);
    }
    if (width <= 0 || height <= 0) return;
    // The cap keeps a row within row_copy, which holds RasterMaxWidth pixels.
    const int w = static_cast<int>(std::min<int64_t>(width, RasterMaxWidth));
    const int h = static_cast<int>(height);
    uint32_t* target = destination.pixels + y * destination.pitch + x;

    if (!reads_source) {
        const uint32_t value = operation == RasterWhite ? RasterWhitePixel : 0;
        for (int row = 0; row < h; ++row) row_fill(target + static_cast<int64_t>(row) * destination.pitch, value, w);
        return;
    }

    const uint32_t* from = source->pixels + source_y * source->pitch + source_x;
    const bool same_surface = source->pixels == destination.pixels;
    // Within one surface, rows go bottom-up when the target lies below the source, so that no source
    // row is overwritten before it is read.
    const bool bottom_up = same_surface && y > source_y;
    // Static because 16384 pixels of 4 bytes are 64 KiB, a lot for the stack.
    static uint32_t row_copy[RasterMaxWidth];
    for (int step = 0; step < h; ++step) {
        const int row = bottom_up ? h - 1 - step : step;
        uint32_t* to = target + static_cast<int64_t>(row) * destination.pitch;
        const uint32_t* in = from + static_cast<int64_t>(row) * source->pitch;
        if (operation == RasterCopy) {
            // The row order protects other rows only; when y equals source_y, a sideways shift
            // overlaps within the row itself, which memcpy does not allow.
            if (same_surface)
                std::memmove(to, in, static_cast<size_t>(w) * 4);
            else
                std::memcpy(to, in, static_cast<size_t>(w) * 4);
            continue;
        }
        if (same_surface) {
            std::memcpy(row_copy, in, static_cast<size_t>(w) * 4);
            in = row_copy;
        }
        if (operation == RasterOr)
            row_or(to, in, w);
        else
            row_and(to, in, w);
    }
}

// A negative width or height puts right or bottom before left or top, so nothing is drawn. On a
// surface 10 wide, x -5 and width 20 fill columns 0 to 9.
void raster_fill(const Surface& destination, int x, int y, int width, int height, uint32_t colour) {
    int64_t left = std::max<int64_t>(x, 0);
    int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + width, destination.width);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + height, destination.height);
    if (destination.pixels == nullptr || left >= right || top >= bottom) return;
    for (int64_t row = top; row < bottom; ++row)
        row_fill(destination.pixels + row * destination.pitch + left, colour, static_cast<int>(right - left));
}
