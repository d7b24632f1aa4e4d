// Windows bitmaps to 0xAARRGGBB pixels.
#include <bit>
#include <cstring>

#include "host.h"
#include "host_bytes.h"

namespace {

// Turns a Windows bitmap held in memory into pixels in two steps. host_bmp_read checks the headers
// and fills a HostBmp with the size, row layout, channel masks and palette; host_bmp_decode then
// takes the same bytes with that HostBmp and writes the pixels by the run-length, palette or
// direct route. The row loops use the stored offsets and masks without checking them again, so a
// successful read has to come first. Output rows run top first however the file stores them, and
// the output pitch counts pixels, not bytes.
constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionRle8 = 1;
constexpr uint32_t CompressionRle4 = 2;
constexpr uint32_t CompressionBitFields = 3;
constexpr uint32_t CompressionAlphaBitFields = 6;
constexpr uint32_t Opaque = 0xFF000000u;

// The bytes [offset, offset + length) lie inside the data.
bool fits(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

// One channel of a 16- or 32-bit pixel. Mask 0x07E0 gives shift 5 and max 63; a zero mask gives
// max 0, which marks the channel as absent.
struct Channel {
    uint32_t mask;
    int shift;
    uint32_t max;  // mask >> shift
};

// Adding 1 to an unbroken run of ones clears all of its bits, so the AND is 0: 0x3F & 0x40. A gap
// leaves a bit over: 5 & 6 is 4, and the mask is refused. A zero mask passes.
bool make_channel(uint32_t mask, Channel* channel) {
    channel->mask = mask;
    // countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined, so an empty mask takes
    // shift 0.
    channel->shift = mask == 0 ? 0 : std::countr_zero(mask);
    channel->max = mask >> channel->shift;
    // A mask must be one run of bits.
    return (channel->max & (channel->max + 1)) == 0;
}

// The channel scaled to 0..255, rounded; absent is what a channel without a mask gives.
uint32_t channel_value(uint32_t pixel, const Channel& channel, uint32_t absent) {
    if (channel.max == 0) return absent;
    const uint32_t value = (pixel & channel.mask) >> channel.shift;
    // Adding half of max rounds to nearest: 16 of 31 gives (4080 + 15) / 31 = 132, and 31 of 31
    // gives 255. A mask may be up to 32 bits wide, so the product needs 64 bits.
    return static_cast<uint32_t>((static_cast<uint64_t>(value) * 255 + channel.max / 2) / channel.max);
}

// Handles uncompressed 1-, 4- and 8-bit pixels. A bad index stops it midway, with the rows before
// it already written to out.
int decode_palette_rows(const uint8_t* data, const HostBmp& bmp, uint32_t* out, int pitch, const char** reason) {
    const int bits = bmp.bits_per_pixel;
    const int per_byte = 8 / bits;
    const uint32_t index_mask = (1u << bits) - 1;
    for (int file_row = 0; file_row < bmp.h; ++file_row) {
        const uint8_t* row = data + bmp.pixel_offset + static_cast<size_t>(file_row) * bmp.row_stride;
        const int y = bmp.top_down ? file_row : bmp.h - 1 - file_row;
        uint32_t* target = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < bmp.w; ++x) {
            const uint8_t byte = row[x / per_byte];
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            const int shift = 8 - bits * (x % per_byte + 1);
            const uint32_t index = (byte >> shift) & index_mask;
            // The palette may hold fewer entries than the pixel size can address, so the index
            // needs its own check.
            if (static_cast<int>(index) >= bmp.palette_count) return host_fail(reason, "BMP pixel outside its palette");
            target[x] = bmp.palette[index];
        }
    }
    return 0;
}

// The results of make_channel can be ignored here: host_bmp_read has already refused broken
// bit-field masks, and the masks it sets itself are single runs.
int decode_direct_rows(const uint8_t* data, const HostBmp& bmp, uint32_t* out, int pitch) {
    Channel red, green, blue, alpha;
    make_channel(bmp.channel_masks[0], &red);
    make_channel(bmp.channel_masks[1], &green);
    make_channel(bmp.channel_masks[2], &blue);
    make_channel(bmp.channel_masks[3], &alpha);
    uint32_t alpha_seen = 0;
    for (int file_row = 0; file_row < bmp.h; ++file_row) {
        const uint8_t* row = data + bmp.pixel_offset + static_cast<size_t>(file_row) * bmp.row_stride;
        const int y = bmp.top_down ? file_row : bmp.h - 1 - file_row;
        uint32_t* target = out + static_cast<size_t>(y) * pitch;
        // 24-bit pixels have no masks; their bytes lie in the order blue, green, red, and they
        // come out opaque.
        if (bmp.bits_per_pixel == 24) {
            for (int x = 0; x < bmp.w; ++x) {
                const uint8_t* p = row + 3 * x;
                target[x] = Opaque | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
            }
            continue;
        }
        for (int x = 0; x < bmp.w; ++x) {
            const uint32_t pixel = bmp.bits_per_pixel == 16 ? host_le16(row + 2 * x) : host_le32(row + 4 * x);
            // Without an alpha mask the pixel is opaque, whereas a missing colour channel counts
            // as 0.
            const uint32_t a = channel_value(pixel, alpha, 255);
            alpha_seen |= a;
            target[x] = (a << 24) | (channel_value(pixel, red, 0) << 16) | (channel_value(pixel, green, 0) << 8) |
                        channel_value(pixel, blue, 0);
        }
    }
    // Only after the last row is it known whether the fourth byte was used at all. If it was 0
    // throughout, the picture would be wholly transparent, so it is made opaque; a single non-zero
    // alpha keeps all values as they are.
    if (bmp.alpha_unless_all_zero && alpha_seen == 0) {
        for (int y = 0; y < bmp.h; ++y) {
            uint32_t* target = out + static_cast<size_t>(y) * pitch;
            for (int x = 0; x < bmp.w; ++x) target[x] |= Opaque;
        }
    }
    return 0;
}

// RLE8 and RLE4: runs and literal stretches of palette indices, rows from the bottom up; escapes for
// end of row, end of picture and a jump. Pixels the stream never sets keep palette entry 0.
int decode_rle(const uint8_t* data, size_t size, const HostBmp& bmp, uint32_t* out, int pitch, const char** reason) {
    const bool four_bits = bmp.compression == static_cast<int>(CompressionRle4);
    // Jumps and an early end of picture leave gaps, so the whole area is filled first. Entry 0
    // exists because host_bmp_read refuses an empty palette.
    for (int y = 0; y < bmp.h; ++y) {
        uint32_t* row = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < bmp.w; ++x) row[x] = bmp.palette[0];
    }
    size_t p = bmp.pixel_offset;
    int x = 0;
    int y = 0;  // from the bottom
    // Writes one pixel at the cursor and steps right. It checks only the index; the callers must
    // first make sure that the whole run fits in the row.
    auto put = [&](uint32_t index) {
        if (static_cast<int>(index) >= bmp.palette_count) return false;
        out[static_cast<size_t>(bmp.h - 1 - y) * pitch + x] = bmp.palette[index];
        ++x;
        return true;
    };
    const char* broken = "broken BMP run-length data";
    for (;;) {
        // Data that stops without an end-of-picture escape is accepted only if the last row was
        // closed, which leaves y at h.
        if (!fits(size, p, 2)) return y >= bmp.h ? 0 : host_fail(reason, broken);
        const uint8_t count = data[p];
        const uint8_t value = data[p + 1];
        p += 2;
        if (count > 0) {
            // Runs do not wrap to the next row: at x = 8 in a picture 10 wide, a count of 3 fails.
            if (y >= bmp.h || x + count > bmp.w) return host_fail(reason, broken);
            for (int i = 0; i < count; ++i) {
                // An RLE4 run alternates the two halves of its byte, high half first: count 5 with
                // value 0x12 gives 1, 2, 1, 2, 1.
                const uint32_t index = four_bits ? ((i & 1) ? (value & 15u) : (value >> 4)) : value;
                if (!put(index)) return host_fail(reason, "BMP pixel outside its palette");
            }
        } else if (value == 0) {
            x = 0;
            // y may reach h, since the last row can have its own end-of-row escape before the end
            // of picture. Any pixels after that are refused by the row checks.
            if (++y > bmp.h) return host_fail(reason, broken);
        } else if (value == 1) {
            return 0;
        } else if (value == 2) {
            if (!fits(size, p, 2)) return host_fail(reason, broken);
            // The jump's offsets are unsigned, so the cursor moves only right and up the picture.
            // It may land just past an edge, but nothing can be drawn there.
            x += data[p];
            y += data[p + 1];
            p += 2;
            if (x > bmp.w || y > bmp.h) return host_fail(reason, broken);
        } else {
            const int length = value;
            // Five RLE4 pixels take 3 bytes, and a pad byte then moves p on by 4. The pad is
            // outside this check; if it is missing, p passes the end and the fits call at the top
            // of the loop fails.
            const size_t bytes = four_bits ? static_cast<size_t>((length + 1) / 2) : static_cast<size_t>(length);
            if (!fits(size, p, bytes)) return host_fail(reason, broken);
            if (y >= bmp.h || x + length > bmp.w) return host_fail(reason, broken);
            for (int i = 0; i < length; ++i) {
                const uint8_t byte = data[p + (four_bits ? i / 2 : i)];
                const uint32_t index = four_bits ? ((i & 1) ? (byte & 15u) : (byte >> 4)) : byte;
                if (!put(index)) return host_fail(reason, "BMP pixel outside its palette");
            }
            p += bytes + (bytes & 1);  // stretches end on a 16-bit boundary
        }
    }
}

// The masks of bit-field pixels: after a 40-byte header, or inside a larger one (which also holds alpha).
int read_bit_fields(const uint8_t* data, size_t size, uint32_t header_size, uint32_t compression,
                    size_t* palette_offset, HostBmp* bmp, const char** reason) {
    // Larger headers hold the masks at byte 54, inside the header whose length the caller has
    // checked. After a 40-byte header they are extra bytes, so the palette offset has to move past
    // them.
    const uint8_t* masks = data + 14 + 40;
    if (header_size == 40) {
        const size_t mask_bytes = compression == CompressionAlphaBitFields ? 16 : 12;
        if (!fits(size, *palette_offset, mask_bytes)) return host_fail(reason, "truncated BMP header");
        masks = data + *palette_offset;
        *palette_offset += mask_bytes;
    }
    // Only the plain bit-field kind gives alpha, from a header that holds its mask.
    const int count = compression == CompressionBitFields && header_size >= 56 ? 4 : 3;
    for (int i = 0; i < count; ++i) {
        bmp->channel_masks[i] = host_le32(masks + 4 * i);
        Channel channel;
        // In a 16-bit pixel, a mask above 0xFFFF would select bits that the pixel does not have.
        if (!make_channel(bmp->channel_masks[i], &channel) ||
            (bmp->bits_per_pixel == 16 && bmp->channel_masks[i] > 0xFFFF))
            return host_fail(reason, "corrupt BMP bit fields");
    }
    return 0;
}

}  // namespace

// Checks the file and describes it without writing pixels. Clearing bmp first matters: masks,
// flags and palette_count that a format does not set must read as 0. The 18 bytes asked for reach
// just past the header-size field at 14.
int host_bmp_read(const void* bytes, size_t size, int max_side, size_t max_bytes, HostBmp* bmp, const char** reason) {
    std::memset(bmp, 0, sizeof(*bmp));
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    if (data == nullptr || !fits(size, 0, 18)) return host_fail(reason, "truncated BMP header");
    if (data[0] != 'B' || data[1] != 'M') return host_fail(reason, "not a BMP file");
    const uint32_t pixel_offset = host_le32(data + 10);
    const uint32_t header_size = host_le32(data + 14);
    const bool core = header_size == 12;
    if (!core && header_size != 40 && header_size != 52 && header_size != 56 && header_size != 108 &&
        header_size != 124)
        return host_fail(reason, "corrupt BMP header");
    if (!fits(size, 14, header_size)) return host_fail(reason, "truncated BMP header");
    const uint8_t* header = data + 14;

    int64_t width;
    int64_t height;
    uint32_t planes;
    uint32_t bits;
    uint32_t compression = CompressionNone;
    uint32_t colours_used = 0;
    if (core) {
        width = host_le16(header + 4);
        height = host_le16(header + 6);
        planes = host_le16(header + 8);
        bits = host_le16(header + 10);
    } else {
        // These sizes are signed. A negative width is refused below, while a negative height means
        // the top row is stored first; 64 bits let even the lowest 32-bit height be negated.
        width = static_cast<int32_t>(host_le32(header + 4));
        height = static_cast<int32_t>(host_le32(header + 8));
        planes = host_le16(header + 12);
        bits = host_le16(header + 14);
        compression = host_le32(header + 16);
        colours_used = host_le32(header + 32);
    }
    bmp->top_down = height < 0;
    if (height < 0) height = -height;
    if (width < 1 || height < 1) return host_fail(reason, "width or height is 0");
    if (host_image_size_allowed(static_cast<uint64_t>(width), static_cast<uint64_t>(height), max_side, max_bytes,
                                reason) != 0)
        return -1;
    if (planes != 1) return host_fail(reason, "corrupt BMP header");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return host_fail(reason, "unsupported BMP pixel size");
    if (core && (bits == 16 || bits == 32)) return host_fail(reason, "unsupported BMP pixel size");
    bmp->w = static_cast<int>(width);
    bmp->h = static_cast<int>(height);
    bmp->bits_per_pixel = static_cast<int>(bits);

    size_t palette_offset = 14 + header_size;
    switch (compression) {
        case CompressionNone:
            // Uncompressed 16-bit pixels are 5-5-5. The top bit gets no mask, so they decode as
            // opaque.
            if (bits == 16) {
                bmp->channel_masks[0] = 0x7C00;
                bmp->channel_masks[1] = 0x03E0;
                bmp->channel_masks[2] = 0x001F;
            } else if (bits == 32) {
                bmp->channel_masks[0] = 0x00FF0000;
                bmp->channel_masks[1] = 0x0000FF00;
                bmp->channel_masks[2] = 0x000000FF;
                bmp->channel_masks[3] = 0xFF000000;
                bmp->alpha_unless_all_zero = 1;
            }
            break;
        case CompressionRle8:
        case CompressionRle4:
            // Run-length data must match its pixel size and be stored bottom-up, because
            // decode_rle does not look at top_down.
            if (bits != (compression == CompressionRle8 ? 8u : 4u) || bmp->top_down)
                return host_fail(reason, "corrupt BMP header");
            break;
        case CompressionBitFields:
        case CompressionAlphaBitFields:
            if (bits != 16 && bits != 32) return host_fail(reason, "corrupt BMP header");
            if (read_bit_fields(data, size, header_size, compression, &palette_offset, bmp, reason) != 0) return -1;
            compression = CompressionBitFields;
            break;
        default:
            return host_fail(reason, "unsupported BMP compression");
    }
    bmp->compression = static_cast<int>(compression);

    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        // A count of 0, or one too large, means a full palette. With 8-bit pixels, the palette at
        // 54 and the pixels at 118, only (118 - 54) / 4 = 16 entries are kept.
        uint32_t count = (colours_used == 0 || colours_used > most) ? most : colours_used;
        const size_t entry_size = core ? 3 : 4;
        // A short palette ends where the pixels begin.
        if (pixel_offset > palette_offset && (pixel_offset - palette_offset) / entry_size < count)
            count = static_cast<uint32_t>((pixel_offset - palette_offset) / entry_size);
        if (count == 0 || !fits(size, palette_offset, static_cast<uint64_t>(count) * entry_size))
            return host_fail(reason, "BMP palette exceeds the file");
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* entry = data + palette_offset + i * entry_size;
            bmp->palette[i] =
                Opaque | (static_cast<uint32_t>(entry[2]) << 16) | (static_cast<uint32_t>(entry[1]) << 8) | entry[0];
        }
        bmp->palette_count = static_cast<int>(count);
    }

    bmp->pixel_offset = pixel_offset;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits give (120 + 31) / 32 = 4 words, so 16 bytes
    // for 15 of data.
    bmp->row_stride = ((static_cast<size_t>(bmp->w) * bits + 31) / 32) * 4;
    if (pixel_offset >= size) return host_fail(reason, "BMP header exceeds the file");
    // Run-length data has no size known in advance, so decode_rle checks its reads as it goes.
    if (compression == CompressionRle8 || compression == CompressionRle4) return 0;
    if (!fits(size, pixel_offset, static_cast<uint64_t>(bmp->row_stride) * bmp->h))
        return host_fail(reason, "BMP sizes exceed the file");
    return 0;
}

// out must have room for h rows of pitch_pixels each, with the pitch at least w. After a failure
// it may be partly written.
int host_bmp_decode(const void* bytes, size_t size, const HostBmp& bmp, uint32_t* out, int pitch_pixels,
                    const char** reason) {
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    if (bmp.compression == static_cast<int>(CompressionRle8) || bmp.compression == static_cast<int>(CompressionRle4))
        return decode_rle(data, size, bmp, out, pitch_pixels, reason);
    // The bytes are passed in anew, so their size is checked again before the row loops, which
    // read without checks of their own.
    if (!fits(size, bmp.pixel_offset, static_cast<uint64_t>(bmp.row_stride) * bmp.h))
        return host_fail(reason, "BMP sizes exceed the file");
    if (bmp.bits_per_pixel <= 8) return decode_palette_rows(data, bmp, out, pitch_pixels, reason);
    return decode_direct_rows(data, bmp, out, pitch_pixels);
}
