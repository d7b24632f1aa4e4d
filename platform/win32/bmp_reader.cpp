/*
 * Turns the bytes of a Windows bitmap into 0x00RRGGBB pixels in two passes. bmp_read_info checks
 * the headers and puts sizes, masks, palette and row layout into a BmpInfo; bmp_decode then picks
 * a decoder by compression and depth and writes the rows top first. Nothing is kept between the
 * calls except that BmpInfo. It must come from a successful bmp_read_info on the same bytes, since
 * the decoders do not check the sizes, masks or stride again.
 */
#include "bmp_reader.h"

#include <bit>
#include <cstring>

namespace {

constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionRle8 = 1;
constexpr uint32_t CompressionRle4 = 2;
constexpr uint32_t CompressionBitFields = 3;
constexpr uint32_t CompressionAlphaBitFields = 6;

// Values are put together byte by byte, low byte first, so neither the host's byte order nor the
// alignment of p matters: 36 04 gives 0x0436.
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t read32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The bytes [offset, offset + length) lie inside the data.
bool fits(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

// One colour's place in a pixel: mask 0x07E0 gives shift 5 and max 63.
struct Channel {
    uint32_t mask;
    int shift;
    uint32_t max;  // mask >> shift
};

// A run of ones shifted down shares no bit with its successor: 0x1F & 0x20 is 0, while 0x05 & 0x06
// is 4 and is refused. An empty mask passes and needs its own shift of 0, as countr_zero would
// give 32, too far to shift a 32-bit value.
bool make_channel(uint32_t mask, Channel* channel) {
    channel->mask = mask;
    channel->shift = mask == 0 ? 0 : std::countr_zero(mask);
    channel->max = mask >> channel->shift;
    // A mask must be one run of bits.
    return (channel->max & (channel->max + 1)) == 0;
}

uint32_t channel_value(uint32_t pixel, const Channel& channel) {
    // A colour without a mask reads as 0; this also keeps the division below from dividing by
    // zero.
    if (channel.max == 0) return 0;
    const uint32_t value = (pixel & channel.mask) >> channel.shift;
    // Scales to 0..255 with rounding: 16 of 31 gives (4080 + 15) / 31 = 132. The product needs 64
    // bits because a mask may be up to 32 bits wide.
    return static_cast<uint32_t>((static_cast<uint64_t>(value) * 255 + channel.max / 2) / channel.max);
}

bool decode_palette_rows(const uint8_t* data, const BmpInfo& info, uint32_t* out, int pitch) {
    const int bits = info.bits_per_pixel;
    const int per_byte = 8 / bits;
    const uint32_t index_mask = (1u << bits) - 1;
    for (int file_row = 0; file_row < info.height; ++file_row) {
        const uint8_t* row = data + info.pixel_offset + static_cast<size_t>(file_row) * info.row_stride;
        const int y = info.top_down ? file_row : info.height - 1 - file_row;
        uint32_t* target = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < info.width; ++x) {
            const uint8_t byte = row[x / per_byte];
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 gives shift 4 and x =
            // 3 gives shift 0, both in byte 1.
            const int shift = 8 - bits * (x % per_byte + 1);
            const uint32_t index = (byte >> shift) & index_mask;
            // The palette may be shorter than the index range, so an index past its end fails the
            // decode; pixels already written stay in out.
            if (static_cast<int>(index) >= info.palette_count) return false;
            target[x] = info.palette[index];
        }
    }
    return true;
}

bool decode_direct_rows(const uint8_t* data, const BmpInfo& info, uint32_t* out, int pitch) {
    Channel red, green, blue;
    // The results can be ignored: bmp_read_info has refused masks that are not one run. At 24 bits
    // the masks are zero and the channels go unused.
    make_channel(info.channel_masks[0], &red);
    make_channel(info.channel_masks[1], &green);
    make_channel(info.channel_masks[2], &blue);
    for (int file_row = 0; file_row < info.height; ++file_row) {
        const uint8_t* row = data + info.pixel_offset + static_cast<size_t>(file_row) * info.row_stride;
        const int y = info.top_down ? file_row : info.height - 1 - file_row;
        uint32_t* target = out + static_cast<size_t>(y) * pitch;
        switch (info.bits_per_pixel) {
            case 24:
                for (int x = 0; x < info.width; ++x) {
                    const uint8_t* p = row + 3 * x;
                    // The file stores blue, green, red.
                    target[x] = (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
                }
                break;
            case 16:
                for (int x = 0; x < info.width; ++x) {
                    const uint32_t pixel = read16(row + 2 * x);
                    target[x] = (channel_value(pixel, red) << 16) | (channel_value(pixel, green) << 8) |
                                channel_value(pixel, blue);
                }
                break;
            // Only 32 bits is left here, since bmp_read_info admits no other depth and bmp_decode
            // sends 8 and below elsewhere.
            default:
                for (int x = 0; x < info.width; ++x) {
                    const uint32_t pixel = read32(row + 4 * x);
                    target[x] = (channel_value(pixel, red) << 16) | (channel_value(pixel, green) << 8) |
                                channel_value(pixel, blue);
                }
                break;
        }
    }
    return true;
}

// RLE8 and RLE4: runs and literal stretches of palette indices, rows from the bottom up; escapes for
// end of row, end of picture and a jump. Pixels the stream never sets keep palette entry 0.
bool decode_rle(const uint8_t* data, size_t size, const BmpInfo& info, uint32_t* out, int pitch) {
    const bool four_bits = info.compression == CompressionRle4;
    // Filled up front because jumps and rows ended early leave gaps. Entry 0 exists, as
    // bmp_read_info refuses an empty palette.
    for (int y = 0; y < info.height; ++y) {
        uint32_t* row = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < info.width; ++x) row[x] = info.palette[0];
    }
    size_t p = info.pixel_offset;
    int x = 0;
    int y = 0;  // from the bottom
    // Tests only the index. Callers must first check that the row exists and that the whole run
    // fits in it, or the write would leave the picture.
    auto put = [&](uint32_t index) {
        if (static_cast<int>(index) >= info.palette_count) return false;
        out[static_cast<size_t>(info.height - 1 - y) * pitch + x] = info.palette[index];
        ++x;
        return true;
    };
    for (;;) {
        // Data that stops without an end mark is accepted only if every row was ended. Each turn
        // moves p forward, so the loop ends at the latest here.
        if (!fits(size, p, 2)) return y >= info.height;
        const uint8_t count = data[p];
        const uint8_t value = data[p + 1];
        p += 2;
        if (count > 0) {
            if (y >= info.height || x + count > info.width) return false;
            for (int i = 0; i < count; ++i) {
                // RLE4 alternates the two halves of the byte, high first: count 5 with value 0x12
                // gives 1, 2, 1, 2, 1.
                const uint32_t index = four_bits ? ((i & 1) ? (value & 15u) : (value >> 4)) : value;
                if (!put(index)) return false;
            }
        } else if (value == 0) {
            x = 0;
            // y may reach the height, after the last row's end mark, but from there the run and
            // literal branches refuse any pixel.
            if (++y > info.height) return false;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (!fits(size, p, 2)) return false;
            // Both distances are unsigned, so a jump goes only right and up the picture. x may
            // land on the width, where no pixel can follow before the row changes.
            x += data[p];
            y += data[p + 1];
            p += 2;
            if (x > info.width || y > info.height) return false;
        } else {
            const int length = value;
            // An odd RLE4 stretch uses half of its last byte: 5 pixels take 3 bytes, and p then
            // moves 4 to stay even.
            const size_t bytes = four_bits ? static_cast<size_t>((length + 1) / 2) : static_cast<size_t>(length);
            if (!fits(size, p, bytes)) return false;
            if (y >= info.height || x + length > info.width) return false;
            for (int i = 0; i < length; ++i) {
                const uint8_t byte = data[p + (four_bits ? i / 2 : i)];
                const uint32_t index = four_bits ? ((i & 1) ? (byte & 15u) : (byte >> 4)) : byte;
                if (!put(index)) return false;
            }
            p += bytes + (bytes & 1);  // stretches end on a 16-bit boundary
        }
    }
}

}  // namespace

bool bmp_read_info(const uint8_t* data, size_t size, BmpInfo* info) {
    // Cleared first so that masks and palette entries not set below are zero. After a false return
    // info may be partly filled.
    std::memset(info, 0, sizeof(*info));
    // 18 bytes cover the 14-byte file header and the header size field read next.
    if (data == nullptr || !fits(size, 0, 18) || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t pixel_offset = read32(data + 10);
    const uint32_t header_size = read32(data + 14);
    const bool core = header_size == 12;
    if (!core && header_size != 40 && header_size != 52 && header_size != 56 && header_size != 108 &&
        header_size != 124)
        return false;
    if (!fits(size, 14, header_size)) return false;
    const uint8_t* header = data + 14;

    // 64 bits let a height of -2^31 be negated and the two sides be multiplied without overflow.
    int64_t width;
    int64_t height;
    uint32_t planes;
    uint32_t bits;
    uint32_t compression = CompressionNone;
    uint32_t colours_used = 0;
    if (core) {
        width = read16(header + 4);
        height = read16(header + 6);
        planes = read16(header + 8);
        bits = read16(header + 10);
    } else {
        // The sides are signed here: a height of 0xFFFFFF38 is -200, meaning 200 rows stored top
        // first. The 12-byte header's sides are unsigned, so it is always bottom-up.
        width = static_cast<int32_t>(read32(header + 4));
        height = static_cast<int32_t>(read32(header + 8));
        planes = read16(header + 12);
        bits = read16(header + 14);
        compression = read32(header + 16);
        colours_used = read32(header + 32);
    }
    info->top_down = height < 0;
    if (height < 0) height = -height;
    if (planes != 1 || width < 1 || width > BmpMaxSide || height < 1 || height > BmpMaxSide) return false;
    // The side limits alone would let through 16384 x 16384, sixteen times this limit.
    if (width * height > BmpMaxPixels) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (core && (bits == 16 || bits == 32)) return false;
    info->width = static_cast<int>(width);
    info->height = static_cast<int>(height);
    info->bits_per_pixel = static_cast<int>(bits);

    size_t palette_offset = 14 + header_size;
    switch (compression) {
        case CompressionNone:
            if (bits == 16) {
                info->channel_masks[0] = 0x7C00;
                info->channel_masks[1] = 0x03E0;
                info->channel_masks[2] = 0x001F;
            } else if (bits == 32) {
                info->channel_masks[0] = 0xFF0000;
                info->channel_masks[1] = 0x00FF00;
                info->channel_masks[2] = 0x0000FF;
            }
            break;
        case CompressionRle8:
        case CompressionRle4:
            // decode_rle always places rows from the bottom up, so a top-down stream is refused.
            if (bits != (compression == CompressionRle8 ? 8u : 4u) || info->top_down) return false;
            break;
        case CompressionBitFields:
        case CompressionAlphaBitFields: {
            if (bits != 16 && bits != 32) return false;
            // Headers longer than 40 bytes hold the masks themselves, at this same offset.
            const uint8_t* masks = header + 40;
            if (header_size == 40) {
                // The masks follow the header.
                const size_t mask_bytes = compression == CompressionAlphaBitFields ? 16 : 12;
                if (!fits(size, palette_offset, mask_bytes)) return false;
                masks = data + palette_offset;
                palette_offset += mask_bytes;
            }
            for (int i = 0; i < 3; ++i) {
                info->channel_masks[i] = read32(masks + 4 * i);
                Channel channel;
                if (!make_channel(info->channel_masks[i], &channel)) return false;
                if (bits == 16 && info->channel_masks[i] > 0xFFFF) return false;
            }
            // The alpha mask is not kept, so both forms decode alike from here on.
            compression = CompressionBitFields;
            break;
        }
        default:
            return false;
    }
    info->compression = static_cast<int>(compression);

    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        uint32_t count = (colours_used == 0 || colours_used > most) ? most : colours_used;
        const size_t entry_size = core ? 3 : 4;
        // A short palette ends where the pixels begin.
        if (pixel_offset > palette_offset && (pixel_offset - palette_offset) / entry_size < count)
            count = static_cast<uint32_t>((pixel_offset - palette_offset) / entry_size);
        if (count == 0) return false;
        if (!fits(size, palette_offset, static_cast<uint64_t>(count) * entry_size)) return false;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* entry = data + palette_offset + i * entry_size;
            info->palette[i] =
                (static_cast<uint32_t>(entry[2]) << 16) | (static_cast<uint32_t>(entry[1]) << 8) | entry[0];
        }
        info->palette_count = static_cast<int>(count);
    }

    info->pixel_offset = pixel_offset;
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits give (72 + 31) / 32 = 3 words, 12
    // bytes.
    info->row_stride = ((static_cast<size_t>(info->width) * bits + 31) / 32) * 4;
    // The length of an RLE stream is unknown until it is decoded, so only its start is checked
    // here; decode_rle checks each read.
    if (compression == CompressionRle8 || compression == CompressionRle4) return pixel_offset < size;
    return fits(size, pixel_offset, static_cast<uint64_t>(info->row_stride) * info->height);
}

bool bmp_decode(const uint8_t* data, size_t size, const BmpInfo& info, uint32_t* out, int pitch_pixels) {
    if (info.compression == static_cast<int>(CompressionRle8) || info.compression == static_cast<int>(CompressionRle4))
        return decode_rle(data, size, info, out, pitch_pixels);
    // Checked against the size given to this call, because the row decoders read without any
    // bounds test.
    if (!fits(size, info.pixel_offset, static_cast<uint64_t>(info.row_stride) * info.height)) return false;
    if (info.bits_per_pixel <= 8) return decode_palette_rows(data, info, out, pitch_pixels);
    return decode_direct_rows(data, info, out, pitch_pixels);
}
