/*
 * Builds PNG, TGA, BGRA, DDS and JPEG files in memory by appending headers and then data to one
 * byte vector. Fields follow the byte order of the format: big-endian for PNG and JPEG,
 * little-endian for the others. The PNG makers share png_chunk, the DDS makers dds_header, and the
 * progressive JPEG is put together from jpeg_segment and JpegBits. Pixel counts are not checked,
 * so a caller must pass w * h pixels, top row first.
 */
#include "pictures.h"

#include <zlib.h>

namespace {

void png_chunk(Bytes& png, const char* type, const Bytes& data) {
    append32be(png, static_cast<uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so it starts here.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
    append32be(png, static_cast<uint32_t>(crc));
}

}  // namespace

// Widened before multiplying, so that w * h is not worked out in int.
Pixels solid(int w, int h, uint32_t argb) { return Pixels(size_t(w) * h, argb); }

Bytes make_png(int w, int h, const Pixels& pixels) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    append32be(header, w);
    append32be(header, h);
    // 8 bits a channel, colour type 6 (RGBA), no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    png_chunk(png, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with its filter type; 0 leaves the bytes as they are.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[size_t(y) * w + x];
            raw.insert(raw.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                   static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
        }
    }
    // The bound is the worst case, so the packed data fits. compress then puts the true length
    // into packed_size, and the buffer is cut to it.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packed_size);
    compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packed_size);
    png_chunk(png, "IDAT", packed);
    png_chunk(png, "IEND", {});
    return png;
}

Bytes make_tga(int w, int h, const Pixels& pixels, bool run_length) {
    // Type 2 is plain true colour, 10 its run-length form. The zeros mean no id text, no colour
    // map and an origin of 0, 0.
    Bytes tga = {0, 0, static_cast<unsigned char>(run_length ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    append16(tga, w);
    append16(tga, h);
    tga.push_back(32);
    tga.push_back(0x28);  // top-left origin, 8 alpha bits
    auto put_pixel = [&](uint32_t p) {
        tga.insert(tga.end(), {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                               static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 24)});
    };
    if (!run_length) {
        for (uint32_t p : pixels) put_pixel(p);
        return tga;
    }
    // One run packet per row of equal pixels, raw packets otherwise (rows never mix in a packet).
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = &pixels[size_t(y) * w];
        int x = 0;
        while (x < w) {
            // The low 7 bits of a packet's first byte hold the count less one, so a run stops at
            // 128. A row of 300 equal pixels gives runs of 128, 128 and 44, the last starting with
            // 0x80 | 43 = 0xab.
            int run = 1;
            while (x + run < w && run < 128 && row[x + run] == row[x]) ++run;
            if (run > 1) {
                tga.push_back(static_cast<unsigned char>(0x80 | (run - 1)));
                put_pixel(row[x]);
            } else {
                // A raw packet of a single pixel: differing neighbours are not gathered into one
                // packet.
                tga.push_back(0);
                put_pixel(row[x]);
            }
            x += run;
        }
    }
    return tga;
}

Bytes make_bgra(int w, int h, const Pixels& pixels) {
    Bytes b = {'B', 'G', 'R', 'A'};
    append32(b, w);
    append32(b, h);
    for (uint32_t p : pixels) append32(b, p);  // little-endian 0xAARRGGBB is B, G, R, A
    return b;
}

// Four bytes of magic and the 124 bytes that the first field declares. The pixels are described
// either by fourcc, which must point to at least 4 chars, or, when it is null, by the bit count
// and the masks.
static Bytes dds_header(int w, int h, uint32_t pixel_flags, const char* fourcc, uint32_t bits, uint32_t r, uint32_t g,
                        uint32_t b, uint32_t a) {
    Bytes d = {'D', 'D', 'S', ' '};
    append32(d, 124);
    append32(d, 0x1007);  // caps, height, width, pixel format
    append32(d, h);
    append32(d, w);
    append32(d, 0);
    append32(d, 0);
    append32(d, 1);
    for (int i = 0; i < 11; ++i) append32(d, 0);
    append32(d, 32);
    append32(d, pixel_flags);
    if (fourcc != nullptr)
        d.insert(d.end(), fourcc, fourcc + 4);
    else
        append32(d, 0);
    append32(d, bits);
    append32(d, r);
    append32(d, g);
    append32(d, b);
    append32(d, a);
    append32(d, 0x1000);
    for (int i = 0; i < 4; ++i) append32(d, 0);
    return d;
}

Bytes make_dds_rgba(int w, int h, const Pixels& pixels) {
    // Flags 0x41 mean RGB with alpha. The masks match 0xAARRGGBB, so each pixel can be appended
    // unchanged.
    Bytes d = dds_header(w, h, 0x41, nullptr, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
    for (uint32_t p : pixels) append32(d, p);
    return d;
}

Bytes make_dds_blocks(int w, int h, const char* fourcc, const Bytes& blocks) {
    Bytes d = dds_header(w, h, 0x4, fourcc, 0, 0, 0, 0, 0);
    d.insert(d.end(), blocks.begin(), blocks.end());
    return d;
}

Bytes jpeg_red_blue() {
    // Made once with an ordinary encoder at quality 100, 4:4:4.
    static const unsigned char bytes[] = {
#include "jpeg_red_blue.inc"
    };
    return Bytes(bytes, bytes + sizeof bytes);
}

Bytes make_png_two_tone(int w, int h, uint32_t first, uint32_t second) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    append32be(header, w);
    append32be(header, h);
    header.insert(header.end(), {1, 3, 0, 0, 0});  // 1 bit per pixel, palette
    png_chunk(png, "IHDR", header);
    Bytes palette, alphas;
    for (uint32_t colour : {first, second}) {
        palette.insert(palette.end(), {static_cast<unsigned char>(colour >> 16),
                                       static_cast<unsigned char>(colour >> 8), static_cast<unsigned char>(colour)});
        // PLTE holds only RGB, so the alphas go into tRNS, one for each palette entry in the same
        // order.
        alphas.push_back(static_cast<unsigned char>(colour >> 24));
    }
    png_chunk(png, "PLTE", palette);
    png_chunk(png, "tRNS", alphas);
    // Indices 0, 1, 0, 1, ... Every row alike, so that all but the first, filtered by the row above, are
    // zeros: deflate packs them to almost nothing.
    const size_t row_bytes = (size_t(w) + 7) / 8;
    // One byte more than the pixels, for the filter type. 0x55 is 01010101 and the highest bit is
    // the leftmost pixel, so a row starts with index 0. A width of 9 needs (9 + 7) / 8 = 2 bytes
    // of pixels.
    Bytes first_row(1 + row_bytes, 0x55), row(1 + row_bytes, 0);
    first_row[0] = 0;  // no filter
    row[0] = 2;        // "up"
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // Room for the whole image at its worst, so each deflate call can take in its row completely
    // before next_in is set again.
    Bytes packed(deflateBound(&stream, static_cast<uLong>(row.size() * h)));
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    for (int y = 0; y < h; ++y) {
        stream.next_in = y == 0 ? first_row.data() : row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        deflate(&stream, y + 1 == h ? Z_FINISH : Z_NO_FLUSH);
    }
    // total_out must be read before deflateEnd gives up the stream.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    png_chunk(png, "IDAT", packed);
    png_chunk(png, "IEND", {});
    return png;
}

namespace {

// Entropy-coded bits, first bit highest, a 0xFF byte followed by a stuffed 0x00, the last byte padded
// with 1s.
struct JpegBits {
    Bytes bytes;
    uint32_t pending = 0;
    int count = 0;

    // Appends the low bits of value, highest first: put(2, 4) adds 0, 0, 1, 0. With bits at 0 it
    // adds nothing, which the end-of-band run of a single block relies on.
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            pending = (pending << 1) | ((value >> i) & 1);
            if (++count == 8) flush_byte();
        }
    }
    void flush_byte() {
        bytes.push_back(static_cast<unsigned char>(pending));
        if (pending == 0xff) bytes.push_back(0);
        pending = 0;
        count = 0;
    }
    Bytes finish() {
        while (count != 0) put(1, 1);
        return bytes;
    }
};

void jpeg_segment(Bytes& jpeg, unsigned marker, const Bytes& body) {
    jpeg.insert(jpeg.end(), {0xff, static_cast<unsigned char>(marker)});
    // The length counts its own two bytes but not the marker.
    const size_t length = body.size() + 2;
    jpeg.insert(jpeg.end(), {static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)});
    jpeg.insert(jpeg.end(), body.begin(), body.end());
}

}  // namespace

Bytes make_progressive_jpeg(int w, int h, int ac_scans) {
    Bytes jpeg = {0xff, 0xd8};
    // A zero byte for 8-bit steps and table 0, then 64 steps of 1.
    Bytes quantisation(65, 1);
    quantisation[0] = 0;
    jpeg_segment(jpeg, 0xdb, quantisation);
    jpeg_segment(jpeg, 0xc2,
                 {8, static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h),
                  static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w), 1, 1, 0x11, 0});
    // DC table: one code "0", difference category 0. AC table: the fifteen end-of-band runs EOBr (symbol
    // r << 4), each a 4-bit code r.
    Bytes tables = {0x00, 1};
    // After the table's class and number come 16 counts, one for each code length from 1 to 16,
    // and then the symbols. Fifteen codes of 4 bits leave 1111 unused, as JPEG allows no code made
    // only of 1s.
    tables.insert(tables.end(), 15, 0);
    tables.push_back(0);
    tables.insert(tables.end(), {0x10, 0, 0, 0, 15});
    tables.insert(tables.end(), 12, 0);
    for (unsigned r = 0; r < 15; ++r) tables.push_back(static_cast<unsigned char>(r << 4));
    jpeg_segment(jpeg, 0xc4, tables);

    // Blocks are 8 x 8, and those cut by the right or bottom edge count whole: 17 x 8 gives 3 * 1
    // = 3.
    const long blocks = long((w + 7) / 8) * ((h + 7) / 8);
    JpegBits dc;
    for (long i = 0; i < blocks; ++i) dc.put(0, 1);
    jpeg_segment(jpeg, 0xda, {1, 1, 0x00, 0, 0, 0x00});
    const Bytes dc_data = dc.finish();
    jpeg.insert(jpeg.end(), dc_data.begin(), dc_data.end());

    JpegBits ac;
    for (long left = blocks; left > 0;) {
        // EOBr covers 2^r to 2^(r+1) - 1 blocks, with the excess over 2^r in r more bits, so r =
        // 14 ends at 32767. For 100 blocks r is 6, since 64 <= 100 < 128: the code 6 in 4 bits,
        // then 36 in 6 bits.
        const long run = left < 32767 ? left : 32767;
        int r = 0;
        while ((2L << r) <= run) ++r;
        ac.put(static_cast<uint32_t>(r), 4);
        ac.put(static_cast<uint32_t>(run - (1L << r)), r);
        left -= run;
    }
    const Bytes ac_data = ac.finish();
    for (int i = 0; i < ac_scans; ++i) {
        // Coefficients 1 to 63, all of the AC band, in every scan, so the same coded bytes serve
        // each copy.
        jpeg_segment(jpeg, 0xda, {1, 1, 0x00, 1, 63, 0x00});
        jpeg.insert(jpeg.end(), ac_data.begin(), ac_data.end());
    }
    jpeg.insert(jpeg.end(), {0xff, 0xd9});
    return jpeg;
}
