/*
 * Turns the bytes of a picture file into 32-bit ARGB pixels. kit_decode_picture looks at the first
 * four bytes and hands the data to the DDS or the BGRA decoder here, or else to the host. Both
 * decoders clear *out, check their header and have allocate vet the sides, and only then compare
 * the stated size with the bytes at hand and fill the pixels. A failure after the allocation
 * releases the pixels again, so a caller has something to free only after KitOk.
 */
#include "kit_decode.h"

#include <cstdlib>
#include <cstring>

#include "host.h"
#include "kit_internal.h"

namespace {

uint32_t le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
// The top byte is widened before its shift: as an int, 0x80 << 24 would overflow.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The size is tested first, so data shorter than the magic is never compared.
bool starts_with(const unsigned char* data, size_t size, const char* magic, size_t magic_size) {
    return size >= magic_size && std::memcmp(data, magic, magic_size) == 0;
}

// Checks the sides and the pixel budget, then allocates the pixels.
int allocate(uint64_t w, uint64_t h, int max_side, size_t max_bytes, KitDecoded* out, const char** reason) {
    // The limits come before the multiplication below, so w * h * 4 is computed only for sides
    // already bounded.
    if (host_image_size_allowed(w, h, max_side, max_bytes, reason) != 0) return KitFailed;
    out->argb = static_cast<uint32_t*>(std::malloc(w * h * 4));
    if (out->argb == nullptr) {
        *reason = "out of memory";
        return KitFailed;
    }
    out->w = static_cast<int>(w);
    out->h = static_cast<int>(h);
    out->host_owned = 0;
    return KitOk;
}

// Each argument must already lie in 0 to 255; a larger one would spill into the channel above it.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// ---- DDS ---------------------------------------------------------------------------------------------
constexpr size_t DdsHeaderSize = 128;  // magic + 124-byte header
// Bits of the pixel format flags, the word at offset 80 of the file.
constexpr uint32_t DdpfAlphaPixels = 0x1;
constexpr uint32_t DdpfFourCC = 0x4;
constexpr uint32_t DdpfRgb = 0x40;
constexpr uint32_t DdpfLuminance = 0x20000;

// Reads four characters in the file's byte order, so the result compares directly with a code read
// by le32.
uint32_t fourcc(const char* text) { return le32(reinterpret_cast<const unsigned char*>(text)); }

struct MaskChannel {
    uint32_t mask;
    int shift;
    uint64_t max;
};

// Derives shift and max from the mask: 0xf800 gives shift 11 and max 31. A zero mask returns
// before the loop, which would find no set bit to stop at.
MaskChannel mask_channel(uint32_t mask) {
    MaskChannel channel{mask, 0, 0};
    if (mask == 0) return channel;
    while (((mask >> channel.shift) & 1u) == 0) ++channel.shift;
    channel.max = mask >> channel.shift;
    return channel;
}

// Scales the channel to 0 to 255, rounding down: under mask 0xf800 a field of 16 becomes 16 * 255
// / 31 = 131. A channel without a mask yields absent, which also avoids dividing by its zero max.
// The arithmetic is 64-bit because a mask may cover all 32 bits.
uint32_t channel_value(const MaskChannel& channel, uint32_t pixel, uint32_t absent) {
    if (channel.mask == 0) return absent;
    uint64_t value = (pixel & channel.mask) >> channel.shift;
    return static_cast<uint32_t>(value * 255 / channel.max);
}

int decode_dds_uncompressed(const unsigned char* data, size_t size, uint32_t w, uint32_t h, uint32_t flags,
                            KitDecoded* out, const char** reason) {
    uint32_t bits = le32(data + 88);
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        *reason = "unsupported DDS pixel size";
        return KitFailed;
    }
    uint64_t bytes_per_pixel = bits / 8;
    uint64_t row_bytes = uint64_t{w} * bytes_per_pixel;
    // The caller has checked that size is at least DdsHeaderSize, so the subtraction cannot wrap.
    // Rows are taken as tightly packed, and bytes after the last one are ignored.
    if (row_bytes * h > size - DdsHeaderSize) {
        *reason = "DDS sizes exceed the file";
        return KitFailed;
    }
    // A luminance picture has its grey under the red mask; green and blue repeat it.
    bool luminance = (flags & DdpfLuminance) != 0;
    MaskChannel red = mask_channel(le32(data + 92));
    MaskChannel green = mask_channel(luminance ? 0 : le32(data + 96));
    MaskChannel blue = mask_channel(luminance ? 0 : le32(data + 100));
    // Without the alpha flag the stored mask is disregarded and every pixel comes out opaque.
    MaskChannel alpha = mask_channel((flags & DdpfAlphaPixels) ? le32(data + 104) : 0);
    const unsigned char* pixels = data + DdsHeaderSize;
    for (uint32_t y = 0; y < h; ++y) {
        const unsigned char* row = pixels + y * row_bytes;
        for (uint32_t x = 0; x < w; ++x) {
            const unsigned char* p = row + x * bytes_per_pixel;
            uint32_t value = 0;
            // Lowest byte first, so the 24-bit bytes 0x10, 0x20, 0x30 become 0x302010 before the
            // masks are applied.
            for (uint64_t i = 0; i < bytes_per_pixel; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
            uint32_t r = channel_value(red, value, 0);
            uint32_t g = luminance ? r : channel_value(green, value, 0);
            uint32_t b = luminance ? r : channel_value(blue, value, 0);
            uint32_t a = channel_value(alpha, value, 255);
            out->argb[uint64_t{y} * w + x] = argb(a, r, g, b);
        }
    }
    return KitOk;
}

// Repeats the top bits of each field in its empty low bits, so that the full range is reached: 31
// becomes 248 | 7 = 255, and 0 stays 0.
void expand565(uint32_t c, uint32_t* r, uint32_t* g, uint32_t* b) {
    uint32_t r5 = (c >> 11) & 31, g6 = (c >> 5) & 63, b5 = c & 31;
    *r = (r5 << 3) | (r5 >> 2);
    *g = (g6 << 2) | (g6 >> 4);
    *b = (b5 << 3) | (b5 >> 2);
}

// The 16 colours of a DXT colour block; four_colour forces the 4-colour mode (DXT3, DXT5).
void colour_block(const unsigned char* block, bool four_colour, uint32_t colours[16]) {
    uint32_t c0 = le16(block), c1 = le16(block + 2);
    uint32_t r[4], g[4], b[4], a[4] = {255, 255, 255, 255};
    expand565(c0, &r[0], &g[0], &b[0]);
    expand565(c1, &r[1], &g[1], &b[1]);
    // The raw 16-bit values pick the mode, not the expanded colours. Reds of 255 and 0 give 170
    // and 85 in between with four colours; in the other mode the third is their mean, 127, and the
    // fourth is transparent black.
    if (c0 > c1 || four_colour) {
        r[2] = (2 * r[0] + r[1]) / 3, g[2] = (2 * g[0] + g[1]) / 3, b[2] = (2 * b[0] + b[1]) / 3;
        r[3] = (r[0] + 2 * r[1]) / 3, g[3] = (g[0] + 2 * g[1]) / 3, b[3] = (b[0] + 2 * b[1]) / 3;
    } else {
        r[2] = (r[0] + r[1]) / 2, g[2] = (g[0] + g[1]) / 2, b[2] = (b[0] + b[1]) / 2;
        r[3] = g[3] = b[3] = a[3] = 0;
    }
    uint32_t indices = le32(block + 4);
    for (int i = 0; i < 16; ++i) {
        uint32_t k = (indices >> (2 * i)) & 3;
        colours[i] = argb(a[k], r[k], g[k], b[k]);
    }
}

// Four bits per pixel, the low half of each byte first; times 17 takes 15 to exactly 255.
void explicit_alpha(const unsigned char* block, uint32_t alphas[16]) {
    for (int i = 0; i < 16; ++i) {
        uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
        alphas[i] = nibble * 17;
    }
}

// The order of the two stored alphas picks the table. 255 then 0 gives six steps between them,
// from 218 down to 36; 0 then 255 gives four, 51 to 204, and the last two entries are fixed at 0
// and 255.
void interpolated_alpha(const unsigned char* block, uint32_t alphas[16]) {
    uint32_t a[8];
    a[0] = block[0];
    a[1] = block[1];
    if (a[0] > a[1]) {
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    // Sixteen indices of 3 bits fill 48 bits and straddle bytes, so they are gathered into one
    // integer first.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) alphas[i] = a[(bits >> (3 * i)) & 7];
}

int decode_dds_dxt(const unsigned char* data, size_t size, uint32_t w, uint32_t h, int kind, KitDecoded* out,
                   const char** reason) {
    // Sides round up to whole 4 x 4 blocks: a width of 5 takes two blocks per row.
    uint64_t blocks_x = (uint64_t{w} + 3) / 4, blocks_y = (uint64_t{h} + 3) / 4;
    uint64_t block_bytes = kind == 1 ? 8 : 16;
    if (blocks_x * blocks_y * block_bytes > size - DdsHeaderSize) {
        *reason = "DDS sizes exceed the file";
        return KitFailed;
    }
    const unsigned char* block = data + DdsHeaderSize;
    for (uint64_t by = 0; by < blocks_y; ++by) {
        for (uint64_t bx = 0; bx < blocks_x; ++bx, block += block_bytes) {
            uint32_t colours[16];
            uint32_t alphas[16];
            if (kind == 1) {
                colour_block(block, false, colours);
            } else {
                colour_block(block + 8, true, colours);
                if (kind == 3)
                    explicit_alpha(block, alphas);
                else
                    interpolated_alpha(block, alphas);
                // Alpha lies in the first 8 bytes and colour in the last 8, so the opaque alpha
                // set by colour_block is replaced here.
                for (int i = 0; i < 16; ++i) colours[i] = (colours[i] & 0x00ffffffu) | (alphas[i] << 24);
            }
            for (int i = 0; i < 16; ++i) {
                uint64_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // An edge block may reach past the picture: at width 5 the second block
                // contributes only its first column.
                if (x < w && y < h) out->argb[y * w + x] = colours[i];
            }
        }
    }
    return KitOk;
}

}  // namespace

int kit_decode_dds(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                   const char** reason) {
    *out = KitDecoded{};
    if (size < DdsHeaderSize || std::memcmp(data, "DDS ", 4) != 0) {
        *reason = "truncated DDS header";
        return KitFailed;
    }
    if (le32(data + 4) != 124 || le32(data + 76) != 32) {
        *reason = "corrupt DDS header";
        return KitFailed;
    }
    uint32_t h = le32(data + 12), w = le32(data + 16);
    uint32_t flags = le32(data + 80);
    int kind = 0;
    // A compression code takes precedence over the colour flags; kind stays 0 for uncompressed
    // pixels.
    if (flags & DdpfFourCC) {
        uint32_t code = le32(data + 84);
        if (code == fourcc("DXT1"))
            kind = 1;
        else if (code == fourcc("DXT3"))
            kind = 3;
        else if (code == fourcc("DXT5"))
            kind = 5;
        else {
            *reason = "unsupported DDS compression";
            return KitFailed;
        }
    } else if ((flags & (DdpfRgb | DdpfLuminance)) == 0) {
        *reason = "unsupported DDS pixel format";
        return KitFailed;
    }
    if (allocate(w, h, max_side, max_bytes, out, reason) != KitOk) return KitFailed;
    int result = kind != 0 ? decode_dds_dxt(data, size, w, h, kind, out, reason)
                           : decode_dds_uncompressed(data, size, w, h, flags, out, reason);
    // The pixels were allocated before the decoder compared the sizes with the file, so they must
    // be released when it refuses.
    if (result != KitOk) kit_decoded_free(out);
    return result;
}

int kit_decode_bgra(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                    const char** reason) {
    *out = KitDecoded{};
    if (size < 12 || std::memcmp(data, "BGRA", 4) != 0) {
        *reason = "truncated BGRA header";
        return KitFailed;
    }
    uint64_t w = le32(data + 4), h = le32(data + 8);
    if (allocate(w, h, max_side, max_bytes, out, reason) != KitOk) return KitFailed;
    // Safe from overflow only after allocate has bounded the sides, as two 32-bit sides times 4
    // can exceed 64 bits.
    if (w * h * 4 > size - 12) {
        kit_decoded_free(out);
        *reason = "BGRA sizes exceed the file";
        return KitFailed;
    }
    const unsigned char* p = data + 12;
    for (uint64_t i = 0; i < w * h; ++i, p += 4) out->argb[i] = argb(p[3], p[2], p[1], p[0]);
    return KitOk;
}

int kit_decode_picture(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                       const char** reason) {
    *out = KitDecoded{};
    if (starts_with(data, size, "DDS ", 4)) return kit_decode_dds(data, size, max_side, max_bytes, out, reason);
    if (starts_with(data, size, "BGRA", 4)) return kit_decode_bgra(data, size, max_side, max_bytes, out, reason);
    // Anything unrecognised goes to the host, and the result is marked host_owned so that
    // kit_decoded_free returns it to the right allocator.
    HostImage image{};
    if (host_image_decode(data, size, max_side, max_bytes, &image, reason) != 0) return KitFailed;
    *out = KitDecoded{image.pixels, image.w, image.h, 1};
    return KitOk;
}

// Clears the structure as well, so freeing the same one twice, or one that was never filled, does
// nothing.
void kit_decoded_free(KitDecoded* picture) {
    if (picture->argb != nullptr) {
        if (picture->host_owned) {
            HostImage image{picture->argb, picture->w, picture->h};
            host_image_free(&image);
        } else {
            std::free(picture->argb);
        }
    }
    *picture = KitDecoded{};
}
