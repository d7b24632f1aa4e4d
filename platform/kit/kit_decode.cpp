#include "kit_decode.h"

#include <cstdlib>
#include <cstring>

#include "host.h"
#include "kit_internal.h"

namespace {

uint32_t le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint32_t be16(const unsigned char* p) { return (p[0] << 8) | p[1]; }
uint32_t be32(const unsigned char* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool starts_with(const unsigned char* data, size_t size, const char* magic, size_t magic_size) {
    return size >= magic_size && std::memcmp(data, magic, magic_size) == 0;
}

int check_stated_size(uint64_t w, uint64_t h, int max_side, size_t max_bytes, const char** reason);

// Checks the sides and the pixel budget, then allocates the pixels.
int allocate(uint64_t w, uint64_t h, int max_side, size_t max_bytes, KitDecoded* out, const char** reason) {
    if (check_stated_size(w, h, max_side, max_bytes, reason) != 0) return -1;
    out->argb = static_cast<uint32_t*>(std::malloc(w * h * 4));
    if (out->argb == nullptr) {
        *reason = "out of memory";
        return -1;
    }
    out->w = static_cast<int>(w);
    out->h = static_cast<int>(h);
    out->host_owned = 0;
    return 0;
}

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// ---- DDS ---------------------------------------------------------------------------------------------
constexpr size_t DdsHeaderSize = 128;  // magic + 124-byte header
constexpr uint32_t DdpfAlphaPixels = 0x1;
constexpr uint32_t DdpfFourCC = 0x4;
constexpr uint32_t DdpfRgb = 0x40;
constexpr uint32_t DdpfLuminance = 0x20000;

uint32_t fourcc(const char* text) { return le32(reinterpret_cast<const unsigned char*>(text)); }

struct MaskChannel {
    uint32_t mask;
    int shift;
    uint64_t max;
};

MaskChannel mask_channel(uint32_t mask) {
    MaskChannel channel{mask, 0, 0};
    if (mask == 0) return channel;
    while (((mask >> channel.shift) & 1u) == 0) ++channel.shift;
    channel.max = mask >> channel.shift;
    return channel;
}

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
        return -1;
    }
    uint64_t bytes_per_pixel = bits / 8;
    uint64_t row_bytes = uint64_t{w} * bytes_per_pixel;
    if (row_bytes * h > size - DdsHeaderSize) {
        *reason = "DDS sizes exceed the file";
        return -1;
    }
    bool luminance = (flags & DdpfLuminance) != 0;
    MaskChannel red = mask_channel(le32(data + 92));
    MaskChannel green = mask_channel(luminance ? 0 : le32(data + 96));
    MaskChannel blue = mask_channel(luminance ? 0 : le32(data + 100));
    MaskChannel alpha = mask_channel((flags & DdpfAlphaPixels) ? le32(data + 104) : 0);
    const unsigned char* pixels = data + DdsHeaderSize;
    for (uint32_t y = 0; y < h; ++y) {
        const unsigned char* row = pixels + y * row_bytes;
        for (uint32_t x = 0; x < w; ++x) {
            const unsigned char* p = row + x * bytes_per_pixel;
            uint32_t value = 0;
            for (uint64_t i = 0; i < bytes_per_pixel; ++i) value |= static_cast<uint32_t>(p[i]) << (8 * i);
            uint32_t r = channel_value(red, value, 0);
            uint32_t g = luminance ? r : channel_value(green, value, 0);
            uint32_t b = luminance ? r : channel_value(blue, value, 0);
            uint32_t a = channel_value(alpha, value, 255);
            out->argb[uint64_t{y} * w + x] = argb(a, r, g, b);
        }
    }
    return 0;
}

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

void explicit_alpha(const unsigned char* block, uint32_t alphas[16]) {
    for (int i = 0; i < 16; ++i) {
        uint32_t nibble = (block[i / 2] >> (4 * (i % 2))) & 15;
        alphas[i] = nibble * 17;
    }
}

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
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) alphas[i] = a[(bits >> (3 * i)) & 7];
}

int decode_dds_dxt(const unsigned char* data, size_t size, uint32_t w, uint32_t h, int kind, KitDecoded* out,
                   const char** reason) {
    uint64_t blocks_x = (uint64_t{w} + 3) / 4, blocks_y = (uint64_t{h} + 3) / 4;
    uint64_t block_bytes = kind == 1 ? 8 : 16;
    if (blocks_x * blocks_y * block_bytes > size - DdsHeaderSize) {
        *reason = "DDS sizes exceed the file";
        return -1;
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
                for (int i = 0; i < 16; ++i) colours[i] = (colours[i] & 0x00ffffffu) | (alphas[i] << 24);
            }
            for (int i = 0; i < 16; ++i) {
                uint64_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < w && y < h) out->argb[y * w + x] = colours[i];
            }
        }
    }
    return 0;
}

// ---- structure checks of the formats the host decodes -----------------------------------------------
// Width and height (made positive: a negative height means top-down rows) of a BMP whose header is there.
void bmp_stated_size(const unsigned char* data, int64_t* w, int64_t* h) {
    if (le32(data + 14) == 12) {  // the old OS/2 header holds 16-bit sizes
        *w = le16(data + 18);
        *h = le16(data + 20);
    } else {
        *w = static_cast<int32_t>(le32(data + 18));
        *h = static_cast<int32_t>(le32(data + 22));
    }
    if (*h < 0) *h = -*h;
}

void bmp_size(const unsigned char* data, uint64_t* w, uint64_t* h) {
    int64_t stated_w = 0, stated_h = 0;
    bmp_stated_size(data, &stated_w, &stated_h);
    *w = static_cast<uint64_t>(stated_w);
    *h = static_cast<uint64_t>(stated_h);
}

bool tga_header_plausible(const unsigned char* data, size_t size) {
    if (size < 18) return false;
    unsigned colour_map_type = data[1], image_type = data[2], bits = data[16];
    if (colour_map_type > 1) return false;
    switch (image_type) {
        case 1:
        case 9:
            if (colour_map_type != 1 || bits != 8) return false;
            break;
        case 2:
        case 10:
            if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
            break;
        case 3:
        case 11:
            if (bits != 8 && bits != 16) return false;
            break;
        default:
            return false;
    }
    return true;
}

// What a JPEG's markers tell before any decoding: the size its frame states and its scans.
struct JpegLayout {
    uint32_t w;
    uint32_t h;
    int scans;
};

// Walks every segment and every scan's entropy-coded data up to the end marker, so that a cut file, or
// one of more scans than any encoder writes, is refused before the decoder makes a pass for each scan.
int walk_jpeg(const unsigned char* data, size_t size, JpegLayout* layout, const char** reason) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8 || data[2] != 0xff) {
        *reason = "not a JPEG file";
        return -1;
    }
    size_t offset = 2;
    while (true) {
        if (offset < size && data[offset] != 0xff) {
            *reason = "corrupt JPEG file";
            return -1;
        }
        while (offset < size && data[offset] == 0xff) ++offset;  // a marker and its fill bytes
        if (offset >= size) {
            *reason = "truncated JPEG file";
            return -1;
        }
        const unsigned marker = data[offset++];
        if (marker == 0xd9) {
            if (layout->scans > 0) return 0;
            *reason = "JPEG file without a scan";
            return -1;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;
        if (marker == 0x00 || marker == 0xd8) {
            *reason = "corrupt JPEG file";
            return -1;
        }
        if (size - offset < 2) {
            *reason = "truncated JPEG file";
            return -1;
        }
        const uint32_t length = be16(data + offset);
        if (length < 2 || length > size - offset) {
            *reason = "JPEG segment exceeds the file";
            return -1;
        }
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame && layout->w == 0 && length >= 7) {
            layout->h = be16(data + offset + 3);
            layout->w = be16(data + offset + 5);
        }
        offset += length;
        if (marker != 0xda) continue;
        if (++layout->scans > KitMaxJpegScans) {
            *reason = "JPEG file of more scans than any encoder writes";
            return -1;
        }
        // The scan's data runs to the next marker that is neither a stuffed 0x00 nor a restart marker.
        while (true) {
            const void* found = offset < size ? std::memchr(data + offset, 0xff, size - offset) : nullptr;
            if (found == nullptr) {
                *reason = "truncated JPEG file";
                return -1;
            }
            size_t at = static_cast<size_t>(static_cast<const unsigned char*>(found) - data);
            size_t next = at + 1;
            while (next < size && data[next] == 0xff) ++next;
            if (next >= size) {
                *reason = "truncated JPEG file";
                return -1;
            }
            if (data[next] != 0x00 && (data[next] < 0xd0 || data[next] > 0xd7)) {
                offset = at;
                break;
            }
            offset = next + 1;
        }
    }
}

// The sizes a file of a format the host decodes states, checked before the host allocates anything.
int check_stated_size(uint64_t w, uint64_t h, int max_side, size_t max_bytes, const char** reason) {
    if (w == 0 || h == 0) {
        *reason = "width or height is 0";
        return -1;
    }
    if (w > static_cast<uint64_t>(max_side) || h > static_cast<uint64_t>(max_side)) {
        *reason = "width or height too large";
        return -1;
    }
    if (w * h * 4 > max_bytes) {
        *reason = "picture too large";
        return -1;
    }
    return 0;
}

}  // namespace

int kit_decode_dds(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                   const char** reason) {
    *out = KitDecoded{};
    if (size < DdsHeaderSize || std::memcmp(data, "DDS ", 4) != 0) {
        *reason = "truncated DDS header";
        return -1;
    }
    if (le32(data + 4) != 124 || le32(data + 76) != 32) {
        *reason = "corrupt DDS header";
        return -1;
    }
    uint32_t h = le32(data + 12), w = le32(data + 16);
    uint32_t flags = le32(data + 80);
    int kind = 0;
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
            return -1;
        }
    } else if ((flags & (DdpfRgb | DdpfLuminance)) == 0) {
        *reason = "unsupported DDS pixel format";
        return -1;
    }
    if (allocate(w, h, max_side, max_bytes, out, reason) != 0) return -1;
    int result = kind != 0 ? decode_dds_dxt(data, size, w, h, kind, out, reason)
                           : decode_dds_uncompressed(data, size, w, h, flags, out, reason);
    if (result != 0) kit_decoded_free(out);
    return result;
}

int kit_decode_bgra(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                    const char** reason) {
    *out = KitDecoded{};
    if (size < 12 || std::memcmp(data, "BGRA", 4) != 0) {
        *reason = "truncated BGRA header";
        return -1;
    }
    uint64_t w = le32(data + 4), h = le32(data + 8);
    if (allocate(w, h, max_side, max_bytes, out, reason) != 0) return -1;
    if (w * h * 4 > size - 12) {
        kit_decoded_free(out);
        *reason = "BGRA sizes exceed the file";
        return -1;
    }
    const unsigned char* p = data + 12;
    for (uint64_t i = 0; i < w * h; ++i, p += 4) out->argb[i] = argb(p[3], p[2], p[1], p[0]);
    return 0;
}

int kit_check_png(const unsigned char* data, size_t size, const char** reason) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (!starts_with(data, size, signature, 8)) {
        *reason = "not a PNG file";
        return -1;
    }
    size_t offset = 8;
    bool first = true;
    while (true) {
        if (size - offset < 12) {
            *reason = "truncated PNG file";
            return -1;
        }
        uint64_t length = be32(data + offset);
        const unsigned char* type = data + offset + 4;
        if (length > size - offset - 12) {
            *reason = "PNG chunk exceeds the file";
            return -1;
        }
        if (first && (std::memcmp(type, "IHDR", 4) != 0 || length != 13)) {
            *reason = "corrupt PNG header";
            return -1;
        }
        first = false;
        offset += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) return 0;
    }
}

int kit_check_jpeg(const unsigned char* data, size_t size, const char** reason) {
    JpegLayout layout{};
    return walk_jpeg(data, size, &layout, reason);
}

int kit_check_bmp(const unsigned char* data, size_t size, const char** reason) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') {
        *reason = "truncated BMP header";
        return -1;
    }
    uint32_t pixel_offset = le32(data + 10);
    uint32_t info_size = le32(data + 14);
    if (info_size != 12 && (info_size < 40 || info_size > 124)) {
        *reason = "corrupt BMP header";
        return -1;
    }
    if (14 + uint64_t{info_size} > size || pixel_offset < 14 + info_size || pixel_offset >= size) {
        *reason = "BMP header exceeds the file";
        return -1;
    }
    int64_t w, h;
    bmp_stated_size(data, &w, &h);
    uint32_t bits, compression = 0;
    if (info_size == 12) {
        bits = le16(data + 24);
    } else {
        bits = le16(data + 28);
        compression = le32(data + 30);
    }
    if (w <= 0 || h == 0) {
        *reason = "width or height is 0";
        return -1;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        *reason = "unsupported BMP pixel size";
        return -1;
    }
    if (compression == 0 || compression == 3 || compression == 6) {
        uint64_t row = (static_cast<uint64_t>(w) * bits + 31) / 32 * 4;
        if (row * static_cast<uint64_t>(h) > size - pixel_offset) {
            *reason = "BMP sizes exceed the file";
            return -1;
        }
    }
    return 0;
}

int kit_check_tga(const unsigned char* data, size_t size, const char** reason) {
    if (!tga_header_plausible(data, size)) {
        *reason = "unknown picture format";
        return -1;
    }
    uint64_t w = le16(data + 12), h = le16(data + 14);
    if (w == 0 || h == 0) {
        *reason = "width or height is 0";
        return -1;
    }
    uint64_t map_bytes = data[1] ? uint64_t{le16(data + 5)} * ((data[7] + 7u) / 8) : 0;
    uint64_t offset = 18 + uint64_t{data[0]} + map_bytes;
    uint64_t pixel_bytes = (data[16] + 7u) / 8;
    if (offset > size) {
        *reason = "TGA header exceeds the file";
        return -1;
    }
    if (data[2] < 9) {
        if (w * h * pixel_bytes > size - offset) {
            *reason = "TGA sizes exceed the file";
            return -1;
        }
        return 0;
    }
    // Run-length packets: walk them to be sure they cover every pixel.
    uint64_t pixels = 0;
    while (pixels < w * h) {
        if (offset >= size) {
            *reason = "truncated TGA file";
            return -1;
        }
        unsigned header = data[offset++];
        uint64_t count = (header & 0x7f) + 1u;
        uint64_t bytes = (header & 0x80) ? pixel_bytes : count * pixel_bytes;
        if (bytes > size - offset) {
            *reason = "truncated TGA file";
            return -1;
        }
        offset += bytes;
        pixels += count;
    }
    return 0;
}

int kit_decode_picture(const unsigned char* data, size_t size, int max_side, size_t max_bytes, KitDecoded* out,
                       const char** reason) {
    *out = KitDecoded{};
    if (size == 0) {
        *reason = "empty file";
        return -1;
    }
    if (starts_with(data, size, "DDS ", 4)) return kit_decode_dds(data, size, max_side, max_bytes, out, reason);
    if (starts_with(data, size, "BGRA", 4)) return kit_decode_bgra(data, size, max_side, max_bytes, out, reason);
    // The formats the host decodes: whole as far as their structure tells, and of a size within the limits.
    uint64_t w = 0, h = 0;
    int checked;
    if (starts_with(data, size, "\x89PNG", 4)) {
        checked = kit_check_png(data, size, reason);
        if (checked == 0) w = be32(data + 16), h = be32(data + 20);
    } else if (size >= 2 && data[0] == 0xff && data[1] == 0xd8) {
        JpegLayout layout{};
        checked = walk_jpeg(data, size, &layout, reason);
        w = layout.w, h = layout.h;
    } else if (starts_with(data, size, "BM", 2)) {
        checked = kit_check_bmp(data, size, reason);
        if (checked == 0) bmp_size(data, &w, &h);
    } else {
        checked = kit_check_tga(data, size, reason);
        if (checked == 0) w = le16(data + 12), h = le16(data + 14);
    }
    if (checked != 0 || check_stated_size(w, h, max_side, max_bytes, reason) != 0) return -1;
    HostImage image{};
    if (host_image_decode(data, size, max_side, max_bytes, &image) != 0) {
        *reason = "corrupt picture data, or too large";
        return -1;
    }
    out->argb = image.pixels;
    out->w = image.w;
    out->h = image.h;
    out->host_owned = 1;
    return 0;
}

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
