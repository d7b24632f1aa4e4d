/*
 * Builds BMP files in memory, byte by byte, so that a reader can be tested on many variants of the
 * format. The public functions prepare pixels and a layout, and bmp_file writes the headers, the
 * palette or masks, and then either RLE codes or padded rows. The patterns use a small set of
 * colours whose channels are 0 or 255, which lets palettes and bit fields represent them exactly.
 */
#include "bmp_files.h"

#include <cstddef>
#include <vector>

// The order matters: palettes are written from the front, so a 1-bit file has just the first two
// colours, black and red.
const uint32_t test_colours[TestColourCount] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                                0xFFFFFF, 0xFFFF00, 0x00FFFF, 0xFF00FF};

// The uneven weights make mirrored or transposed pictures differ: (2, 1) gives 4 and (1, 2) gives
// 5. With 8 colours, (3, 2) gives (3 + 4 + 2) % 8 = 1.
int test_index(int x, int y, int colours) { return (x + 2 * y + (x * y) / 3) % colours; }

namespace {

// Direct-colour layouts have no palette. The 4-bit and 8-bit ones write just the test colours,
// fewer entries than their indices could address.
int palette_size(const BmpLayout& layout) { return layout.bits > 8 ? 0 : layout.bits == 1 ? 2 : TestColourCount; }

// Ignores the top byte. A colour outside the palette gives 0, and so does an empty palette, which
// is what direct-colour layouts pass.
int palette_index(uint32_t argb, int colours) {
    for (int i = 0; i < colours; ++i)
        if (test_colours[i] == (argb & 0xFFFFFF)) return i;
    return 0;
}

// Sets the whole mask of a channel that is not zero, which is exact just for 0 and 255. With masks
// 0x7C00, 0x03E0 and 0x001F, yellow 0xFFFF00 becomes 0x7FE0.
uint32_t pack(uint32_t argb, const uint32_t masks[3]) {
    uint32_t value = 0;
    for (int channel = 0; channel < 3; ++channel) {
        const uint32_t component = (argb >> (16 - 8 * channel)) & 0xFF;  // 0 or 255 in the test colours
        if (component != 0) value |= masks[channel];
    }
    return value;
}

// RLE rows: repeated indices as runs, others as literal stretches of at least 3.
void rle_row(Bytes& out, const std::vector<int>& row, bool four_bits) {
    size_t x = 0;
    while (x < row.size()) {
        size_t run = 1;
        while (x + run < row.size() && row[x + run] == row[x] && run < 255) ++run;
        // After a zero byte, the counts 0, 1 and 2 are escape codes, so a literal stretch needs at
        // least 3 pixels. A shorter rest is written as runs, if need be of length 1.
        if (run >= 2 || row.size() - x < 3) {
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(static_cast<uint8_t>(four_bits ? (row[x] << 4) | row[x] : row[x]));
            x += run;
            continue;
        }
        // Grows until a repeated pair begins. The 8-bit row 1 2 3 3 3 gives the literal 1 2 3,
        // bytes 0 3 1 2 3 and a padding 0, then the run 2 3.
        size_t length = 3;
        while (x + length < row.size() && length < 255 &&
               !(x + length + 1 < row.size() && row[x + length] == row[x + length + 1]))
            ++length;
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(length));
        size_t bytes = 0;
        for (size_t i = 0; i < length; i += four_bits ? 2 : 1, ++bytes) {
            if (four_bits) {
                // An odd length leaves the last low half without a pixel; it is filled with 0.
                const int low = i + 1 < length ? row[x + i + 1] : 0;
                out.push_back(static_cast<uint8_t>((row[x + i] << 4) | low));
            } else {
                out.push_back(static_cast<uint8_t>(row[x + i]));
            }
        }
        // Literal data must end on a 16-bit boundary: 5 pixels of 4 bits take 3 bytes and get one
        // more.
        if (bytes & 1) out.push_back(0);
        x += length;
    }
}

// The pixels in the layout: palette layouts hold the test colours by their index, the others any colour in
// 24 bits and the test colours in bit fields.
Bytes bmp_file(const BmpLayout& layout, int width, int height, const Pixels& pixels) {
    const bool core = layout.header_size == 12;
    const int bits = layout.bits;
    const int palette_entries = palette_size(layout);
    const size_t entry_size = core ? 3 : 4;
    // Just the 40-byte header has its masks behind it, which moves the palette and pixels by 12
    // bytes.
    const size_t masks_after = (layout.compression == 3 && layout.header_size == 40) ? 12 : 0;
    const size_t palette_at = 14 + layout.header_size + masks_after;
    // An 8-bit file with a 40-byte header has its pixels at 14 + 40 + 8 * 4 = 86.
    const size_t pixels_at = palette_at + palette_entries * entry_size;
    Bytes out(pixels_at, 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 10, static_cast<uint32_t>(pixels_at));
    put32(out, 14, static_cast<uint32_t>(layout.header_size));
    if (core) {
        put16(out, 18, static_cast<uint32_t>(width));
        put16(out, 20, static_cast<uint32_t>(height));
        put16(out, 22, 1);
        put16(out, 24, static_cast<uint32_t>(bits));
    } else {
        put32(out, 18, static_cast<uint32_t>(width));
        // A negative height marks rows stored from the top down.
        put32(out, 22, static_cast<uint32_t>(layout.top_down ? -height : height));
        put16(out, 26, 1);
        put16(out, 28, static_cast<uint32_t>(bits));
        put32(out, 30, static_cast<uint32_t>(layout.compression));
        // The count has to be stated, since a reader would otherwise assume a full palette of 16
        // or 256 entries.
        put32(out, 46, static_cast<uint32_t>(palette_entries));
        if (layout.compression == 3) {
            const size_t masks_at = 14 + 40;  // after a 40-byte header, or inside a larger one
            for (int i = 0; i < 3; ++i) put32(out, masks_at + 4 * i, layout.masks[i]);
        }
    }
    for (int i = 0; i < palette_entries; ++i) {
        const uint32_t colour = test_colours[i];
        // Palette entries are stored blue, green, red; a fourth byte, where there is one, stays 0.
        out[palette_at + i * entry_size] = static_cast<uint8_t>(colour);
        out[palette_at + i * entry_size + 1] = static_cast<uint8_t>(colour >> 8);
        out[palette_at + i * entry_size + 2] = static_cast<uint8_t>(colour >> 16);
    }
    auto pixel = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };

    if (layout.compression == 1 || layout.compression == 2) {
        // RLE rows run from the bottom up. The bytes 0 0 close a row and 0 1 close the picture.
        for (int y = height - 1; y >= 0; --y) {
            std::vector<int> row;
            for (int x = 0; x < width; ++x) row.push_back(palette_index(pixel(x, y), palette_entries));
            rle_row(out, row, layout.compression == 2);
            out.push_back(0);
            out.push_back(0);
        }
        out.push_back(0);
        out.push_back(1);
        return out;
    }

    uint32_t masks[3] = {layout.masks[0], layout.masks[1], layout.masks[2]};
    // Uncompressed 16-bit and 32-bit files carry no masks, so the format's fixed ones apply: 5
    // bits a channel, or 8.
    if (layout.compression == 0 && bits == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (layout.compression == 0 && bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    // Rows are padded to 4 bytes: 5 pixels of 24 bits use 15 bytes and take 16.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    for (int file_row = 0; file_row < height; ++file_row) {
        const int y = layout.top_down ? file_row : height - 1 - file_row;
        Bytes row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = pixel(x, y);
            const int index = palette_index(colour, palette_entries);
            switch (bits) {
                case 1:
                    // The leftmost pixel sits in the highest bit; with 4 bits it sits in the high
                    // half.
                    row[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
                    break;
                case 4:
                    row[x / 2] |= static_cast<uint8_t>(index << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    row[x] = static_cast<uint8_t>(index);
                    break;
                case 16:
                    put16(row, 2 * static_cast<size_t>(x), pack(colour, masks));
                    break;
                case 24:
                    row[3 * x] = static_cast<uint8_t>(colour);
                    row[3 * x + 1] = static_cast<uint8_t>(colour >> 8);
                    row[3 * x + 2] = static_cast<uint8_t>(colour >> 16);
                    break;
                default:
                    // Sets the bits outside the masks to 1, so a reader that fails to mask them
                    // off gets wrong colours.
                    put32(row, 4 * static_cast<size_t>(x), pack(colour, masks) | ~(masks[0] | masks[1] | masks[2]));
                    break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    put32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
}

}  // namespace

// Uses 24 bits because that layout stores arbitrary colours exactly, without palette or masks.
Bytes make_bmp(int width, int height, const Pixels& pixels) {
    return bmp_file(BmpLayout{"24 bits", 24, 0, false, 40, {}}, width, height, pixels);
}

Bytes make_pattern_bmp(const BmpLayout& layout, int width, int height) {
    // Has to agree with the palette size, or indices above 1 would find no entry in a 1-bit file.
    const int colours = layout.bits == 1 ? 2 : TestColourCount;
    Pixels pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = test_colours[test_index(x, y, colours)];
    return bmp_file(layout, width, height, pixels);
}

// Makes a picture whose RLE data is just the end code. It cuts a 1x1 file at the pixel offset
// stored in bytes 10 and 11, appends 0 1, then overwrites the size, so no pixel of the stated area
// is ever encoded.
Bytes make_rle_bmp_ending_at_once(int width, int height) {
    Bytes file = make_pattern_bmp(BmpLayout{"RLE8", 8, 1, false, 40, {}}, 1, 1);
    file.resize(file[10] | (file[11] << 8));  // up to the pixels
    file.push_back(0);
    file.push_back(1);
    put32(file, 18, static_cast<uint32_t>(width));
    put32(file, 22, static_cast<uint32_t>(height));
    return file;
}
