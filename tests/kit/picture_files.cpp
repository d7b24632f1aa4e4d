/*
 * Builds picture files and archives in memory, byte by byte, so that tests know exactly what each
 * holds. Pixels come in as 0xAARRGGBB, top row first, and each maker reorders them for its format.
 * Small helpers append integers and chunks to a growing byte vector, so the order of the calls is
 * the layout of the file. Other makers produce files that are tiny on disk and huge once unpacked,
 * and the last function spreads those over a folder, part as plain files and part in one archive.
 * Compression comes from zlib and libzip.
 */
#include "picture_files.h"

#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Low byte first, as BMP, TGA, DDS and ZIP want it. Bits above the sixteenth are dropped.
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
// High byte first, the order PNG uses for its lengths, sizes and checksums.
void put32be(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
}

void png_chunk(Bytes& png, const char* type, const Bytes& data) {
    put32be(png, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length has been written.
    size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
    put32be(png, static_cast<uint32_t>(crc));
}

}  // namespace

Pixels solid(int w, int h, uint32_t argb) { return Pixels(size_t(w) * h, argb); }

Bytes make_png(int w, int h, const Pixels& pixels) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32be(header, w);
    put32be(header, h);
    // Eight bits a channel, colour type 6 (red, green, blue, alpha), then the standard compression
    // and filter methods and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    png_chunk(png, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        // Each PNG row begins with a filter byte; 0 means the bytes that follow are stored as they
        // are.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[size_t(y) * w + x];
            raw.insert(raw.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                   static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
        }
    }
    // compressBound gives the worst case to allocate. compress then replaces packed_size with the
    // length really written, and without the resize the chunk would carry trailing bytes that are
    // no part of the stream.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packed_size);
    compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packed_size);
    png_chunk(png, "IDAT", packed);
    png_chunk(png, "IEND", {});
    return png;
}

Bytes make_bmp(int w, int h, const Pixels& pixels) {
    // BMP rows are padded to a multiple of four bytes: a width of 3 takes 9 bytes and is stored in
    // 12. The file is a 14-byte and a 40-byte header, hence 54, followed by the rows.
    int row = (w * 3 + 3) / 4 * 4;
    Bytes bmp = {'B', 'M'};
    put32(bmp, 54 + row * h);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, w);
    put32(bmp, h);
    put16(bmp, 1);
    put16(bmp, 24);
    for (int i = 0; i < 6; ++i) put32(bmp, 0);
    // A positive height means the bottom row is stored first. Alpha is left out at 24 bits a
    // pixel.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[size_t(y) * w + x];
            bmp.insert(bmp.end(), {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                                   static_cast<unsigned char>(p >> 16)});
        }
        bmp.insert(bmp.end(), size_t(row - w * 3), 0);
    }
    return bmp;
}

Bytes make_tga(int w, int h, const Pixels& pixels, bool run_length) {
    // Type 10 is run-length true colour and type 2 the same unpacked. The other bytes of the
    // header's start are 0: no identifier, no palette, origin 0, 0.
    Bytes tga = {0, 0, static_cast<unsigned char>(run_length ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put16(tga, w);
    put16(tga, h);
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
            // A packet header has seven bits for the count less one, so a run stops at 128. A row
            // A, A, B becomes 0x81 A, then 0x00 B: a run of two and a raw packet of one.
            int run = 1;
            while (x + run < w && run < 128 && row[x + run] == row[x]) ++run;
            if (run > 1) {
                tga.push_back(static_cast<unsigned char>(0x80 | (run - 1)));
                put_pixel(row[x]);
            } else {
                tga.push_back(0);
                put_pixel(row[x]);
            }
            x += run;
        }
    }
    return tga;
}

// A 12-byte header, with the width at 4 and the height at 8, then four bytes a pixel without
// padding.
Bytes make_bgra(int w, int h, const Pixels& pixels) {
    Bytes b = {'B', 'G', 'R', 'A'};
    put32(b, w);
    put32(b, h);
    for (uint32_t p : pixels) put32(b, p);  // little-endian 0xAARRGGBB is B, G, R, A
    return b;
}

// Returns the 128 bytes that precede the pixels. Height comes before width, at offsets 12 and 16.
// A null fourcc stands for uncompressed pixels, described by the bit count and the four masks;
// otherwise the code must have four characters.
static Bytes dds_header(int w, int h, uint32_t pixel_flags, const char* fourcc, uint32_t bits, uint32_t r, uint32_t g,
                        uint32_t b, uint32_t a) {
    Bytes d = {'D', 'D', 'S', ' '};
    put32(d, 124);
    put32(d, 0x1007);  // caps, height, width, pixel format
    put32(d, h);
    put32(d, w);
    put32(d, 0);
    put32(d, 0);
    put32(d, 1);
    for (int i = 0; i < 11; ++i) put32(d, 0);
    put32(d, 32);
    put32(d, pixel_flags);
    if (fourcc != nullptr)
        d.insert(d.end(), fourcc, fourcc + 4);
    else
        put32(d, 0);
    put32(d, bits);
    put32(d, r);
    put32(d, g);
    put32(d, b);
    put32(d, a);
    put32(d, 0x1000);
    for (int i = 0; i < 4; ++i) put32(d, 0);
    return d;
}

Bytes make_dds_rgba(int w, int h, const Pixels& pixels) {
    // 0x41 says the pixels have colour masks and alpha. The masks are those of 0xAARRGGBB itself,
    // so the pixels are appended without conversion.
    Bytes d = dds_header(w, h, 0x41, nullptr, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
    for (uint32_t p : pixels) put32(d, p);
    return d;
}

// The blocks are taken as given and not checked against the size. A good file needs both sides
// rounded up to blocks of four: 5 x 6 pixels take 2 x 2 blocks, each 8 bytes for DXT1 and 16 for
// DXT3 and DXT5.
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

// Replaces a file that exists but creates no folders, so the parent must be there already.
void write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string read_text_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Bytes make_zip(const std::vector<std::pair<std::string, Bytes>>& entries, int method) {
    char name[] = "/tmp/kit-zip-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return {};
    // mkstemp is used for its unique name. The descriptor is closed because libzip opens the file
    // again by that name, and ZIP_TRUNCATE makes it ignore the empty file it finds.
    close(fd);
    int error = 0;
    zip_t* zip = zip_open(name, ZIP_TRUNCATE, &error);
    for (const auto& [entry, bytes] : entries) {
        // libzip reads the data when the archive is closed and then releases it with free, as the
        // last argument of zip_source_buffer asks, so each entry needs a malloc copy of its own.
        // The extra byte keeps the request above zero for an empty entry.
        void* copy = std::malloc(bytes.size() + 1);
        std::memcpy(copy, bytes.data(), bytes.size());
        zip_source_t* source = zip_source_buffer(zip, copy, bytes.size(), 1);
        const zip_int64_t index = zip_file_add(zip, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0);
    }
    // Closing is what compresses and writes the archive; read before this, the file would still be
    // empty.
    zip_close(zip);
    std::ifstream in(name, std::ios::binary);
    Bytes archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(name);
    return archive;
}

Bytes make_png_two_tone(int w, int h, uint32_t first, uint32_t second) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32be(header, w);
    put32be(header, h);
    // With one bit a pixel, 8192 x 8192 pixels are 8 MiB even before compression, against 256 MiB
    // at four bytes each.
    header.insert(header.end(), {1, 3, 0, 0, 0});  // 1 bit per pixel, palette
    png_chunk(png, "IHDR", header);
    Bytes palette, alphas;
    for (uint32_t colour : {first, second}) {
        // A PNG palette holds no alpha, so the two alphas go into a tRNS chunk of their own, in
        // the same order.
        palette.insert(palette.end(), {static_cast<unsigned char>(colour >> 16),
                                       static_cast<unsigned char>(colour >> 8), static_cast<unsigned char>(colour)});
        alphas.push_back(static_cast<unsigned char>(colour >> 24));
    }
    png_chunk(png, "PLTE", palette);
    png_chunk(png, "tRNS", alphas);
    // Indices 0, 1, 0, 1, ... Every row alike, so that all but the first, filtered by the row above, are
    // zeros: deflate packs them to almost nothing.
    const size_t row_bytes = (size_t(w) + 7) / 8;
    // 0x55 is 01010101 and the highest bit is the leftmost pixel, so a row starts with index 0 and
    // alternates. The added byte at the front is the row's filter.
    Bytes first_row(1 + row_bytes, 0x55), row(1 + row_bytes, 0);
    first_row[0] = 0;  // no filter
    row[0] = 2;        // "up"
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // Sized for the whole input at once, so no deflate call below runs out of room and none has to
    // be repeated.
    Bytes packed(deflateBound(&stream, static_cast<uLong>(row.size() * h)));
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    for (int y = 0; y < h; ++y) {
        // deflate moves next_in forward and counts avail_in down, so both are set again for each
        // row. Z_FINISH goes with the last row alone, as it ends the stream.
        stream.next_in = y == 0 ? first_row.data() : row.data();
        stream.avail_in = static_cast<uInt>(row.size());
        deflate(&stream, y + 1 == h ? Z_FINISH : Z_NO_FLUSH);
    }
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

    // Takes the lowest bits of value, highest first, and adds nothing when bits is 0. Between
    // calls pending holds fewer than eight bits.
    void put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            pending = (pending << 1) | ((value >> i) & 1);
            if (++count == 8) flush_byte();
        }
    }
    void flush_byte() {
        bytes.push_back(static_cast<unsigned char>(pending));
        // In JPEG data 0xff starts a marker; the 0 after it tells the decoder that it is data.
        if (pending == 0xff) bytes.push_back(0);
        pending = 0;
        count = 0;
    }
    // Adds single 1s until flush_byte has set count back to 0, so data that already ends on a
    // whole byte gets no padding.
    Bytes finish() {
        while (count != 0) put(1, 1);
        return bytes;
    }
};

void jpeg_segment(Bytes& jpeg, unsigned marker, const Bytes& body) {
    jpeg.insert(jpeg.end(), {0xff, static_cast<unsigned char>(marker)});
    // A segment's length counts its own two bytes but not the marker before it.
    const size_t length = body.size() + 2;
    jpeg.insert(jpeg.end(), {static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)});
    jpeg.insert(jpeg.end(), body.begin(), body.end());
}

}  // namespace

// One grey component: a DC scan that leaves each block at difference 0, then ac_scans identical AC
// scans that code no coefficient at all. The file thus has ac_scans + 1 scans, and each costs a
// few bytes but makes a decoder go over the whole picture.
Bytes make_progressive_jpeg(int w, int h, int ac_scans) {
    Bytes jpeg = {0xff, 0xd8};
    // A table number of 0 followed by 64 steps of 1.
    Bytes quantisation(65, 1);
    quantisation[0] = 0;
    jpeg_segment(jpeg, 0xdb, quantisation);
    jpeg_segment(jpeg, 0xc2,
                 {8, static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h),
                  static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w), 1, 1, 0x11, 0});
    // DC table: one code "0", difference category 0. AC table: the fifteen end-of-band runs EOBr (symbol
    // r << 4), each a 4-bit code r.
    Bytes tables = {0x00, 1};
    // A Huffman table lists how many codes there are of each length from 1 to 16, then the
    // symbols. Here that is one code of one bit; the AC table below has fifteen codes of four
    // bits, which leaves 1111 unused, as JPEG requires.
    tables.insert(tables.end(), 15, 0);
    tables.push_back(0);
    tables.insert(tables.end(), {0x10, 0, 0, 0, 15});
    tables.insert(tables.end(), 12, 0);
    for (unsigned r = 0; r < 15; ++r) tables.push_back(static_cast<unsigned char>(r << 4));
    jpeg_segment(jpeg, 0xc4, tables);

    // Blocks of 8 x 8, partial ones counted whole: 16 x 16 pixels have 4 blocks, 2048 x 2048 have
    // 65536.
    const long blocks = long((w + 7) / 8) * ((h + 7) / 8);
    JpegBits dc;
    for (long i = 0; i < blocks; ++i) dc.put(0, 1);
    jpeg_segment(jpeg, 0xda, {1, 1, 0x00, 0, 0, 0x00});
    const Bytes dc_data = dc.finish();
    jpeg.insert(jpeg.end(), dc_data.begin(), dc_data.end());

    JpegBits ac;
    for (long left = blocks; left > 0;) {
        // EOBr covers 2^r blocks plus an r-bit number, so r = 14 reaches at most 16384 + 16383 =
        // 32767. For 4 blocks r is 2 and the rest 0: the bits 0010 00, padded to 0x23. 65536
        // blocks take three runs: 32767, 32767 and 2.
        const long run = left < 32767 ? left : 32767;
        int r = 0;
        while ((2L << r) <= run) ++r;
        ac.put(static_cast<uint32_t>(r), 4);
        ac.put(static_cast<uint32_t>(run - (1L << r)), r);
        left -= run;
    }
    const Bytes ac_data = ac.finish();
    for (int i = 0; i < ac_scans; ++i) {
        // Coefficients 1 to 63 in full precision, the same band in each scan.
        jpeg_segment(jpeg, 0xda, {1, 1, 0x00, 1, 63, 0x00});
        jpeg.insert(jpeg.end(), ac_data.begin(), ac_data.end());
    }
    jpeg.insert(jpeg.end(), {0xff, 0xd9});
    return jpeg;
}

RawZipEntry deflated_zeros(const std::string& name, size_t count) {
    RawZipEntry entry{name, 8, 0, static_cast<uint32_t>(count), {}};
    const Bytes zeros(size_t{1} << 20, 0);
    z_stream stream{};
    // The negative window size gives raw deflate data without zlib's header and checksum, which is
    // what a ZIP entry holds.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_RLE);
    Bytes out(1 << 16);
    uLong crc = crc32(0, nullptr, 0);
    for (size_t done = 0;;) {
        // One buffer of 1 MiB is fed again and again, so 64 MiB of zeros never lie in memory at
        // once. The last piece may be shorter.
        const size_t piece = count - done < zeros.size() ? count - done : zeros.size();
        stream.next_in = const_cast<unsigned char*>(zeros.data());
        stream.avail_in = static_cast<uInt>(piece);
        crc = crc32(crc, zeros.data(), static_cast<uInt>(piece));
        done += piece;
        const int flush = done == count ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves room to spare.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            entry.packed.insert(entry.packed.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH) break;
    }
    deflateEnd(&stream);
    // ZIP stores the checksum of the unpacked bytes, gathered piece by piece above.
    entry.crc = static_cast<uint32_t>(crc);
    return entry;
}

// Entries arrive already packed, and their method, checksum and unpacked size are written as
// stated, without being checked against the data.
Bytes make_raw_zip(const std::vector<RawZipEntry>& entries) {
    Bytes zip, directory;
    for (const RawZipEntry& e : entries) {
        // Taken before the local header is appended: the directory entry must point at that
        // header.
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        // The fields the local header and the directory entry share, from "version needed" on.
        Bytes common;
        put16(common, 20);
        put16(common, 0x0800);  // UTF-8 names
        put16(common, e.method);
        put16(common, 0);     // time
        put16(common, 0x21);  // 1980-01-01
        put32(common, e.crc);
        put32(common, static_cast<uint32_t>(e.packed.size()));
        put32(common, e.size);
        put16(common, static_cast<uint32_t>(e.name.size()));
        put16(common, 0);  // extra field
        put32(zip, 0x04034b50);
        zip.insert(zip.end(), common.begin(), common.end());
        zip.insert(zip.end(), e.name.begin(), e.name.end());
        zip.insert(zip.end(), e.packed.begin(), e.packed.end());
        put32(directory, 0x02014b50);
        put16(directory, 20);  // made by
        directory.insert(directory.end(), common.begin(), common.end());
        put16(directory, 0);  // comment
        put16(directory, 0);  // disk
        put16(directory, 0);  // internal attributes
        put32(directory, 0);  // external attributes
        put32(directory, offset);
        directory.insert(directory.end(), e.name.begin(), e.name.end());
    }
    const uint32_t directory_offset = static_cast<uint32_t>(zip.size());
    zip.insert(zip.end(), directory.begin(), directory.end());
    put32(zip, 0x06054b50);
    put16(zip, 0);
    put16(zip, 0);
    // The count appears twice, for this disk and for the whole archive, which are the same in an
    // archive of one part.
    put16(zip, static_cast<uint32_t>(entries.size()));
    put16(zip, static_cast<uint32_t>(entries.size()));
    put32(zip, static_cast<uint32_t>(directory.size()));
    put32(zip, directory_offset);
    put16(zip, 0);
    return zip;
}

namespace {

// The u8 prefix fixes the bytes as UTF-8 whatever the compiler's own character set. The order
// matters: the first twelve names go into the archive.
const char8_t* const gorvane_names[] = {
    u8"opening.btr",
    u8"HOW_TO_PLAY.btr",
    u8"HOW_TO_PLAY_2.btr",
    u8"battle_back.btr",
    u8"コマンド＿基本.btr",
    u8"コマンド＿魔法１.btr",
    u8"コマンド＿魔法２.btr",
    u8"CLIAR.btr",
    u8"GAMEOVER.btr",
    u8"毒.btr",
    u8"麻痺.btr",
    u8"眠り.btr",
    u8"interval_b.btr",
    u8"マモン.btr",
    u8"ベルフェゴール.btr",
    u8"アスモデウス.btr",
    u8"アスタロト.btr",
    u8"ベルゼブル.btr",
    u8"リヴァイアサン.btr",
    u8"サタン.btr",
    u8"yazirushi.btr",
    u8"yazirushi_ue.btr",
    u8"bukiya.bmp",
    u8"kyoukai.btr",
    u8"kyoukai_b.btr",
};
constexpr size_t ArchivedNames = 12;

std::string name_of(const char8_t* name) { return reinterpret_cast<const char*>(name); }

// "a.btr" -> "a_a.btr"
std::string companion_of(const std::string& name) {
    // The last dot is the one that counts, and the name must have one.
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_a" + name.substr(dot);
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the reference stays
// valid.
const std::vector<std::string>& gorvane_picture_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const char8_t* name : gorvane_names) list.push_back(name_of(name));
        return list;
    }();
    return names;
}

std::vector<Hostile> write_hostile_gorvane_folder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "image");
    // Pixels of two kinds by turns make a run of every pixel.
    const uint32_t white = 0xffffffff, half_white = 0x80ffffff, grey = 0xff808080;
    const Bytes huge_runs = make_png_two_tone(8192, 8192, half_white, white);
    const Bytes many_runs = make_png_two_tone(2896, 2896, half_white, white);
    const Bytes plain = make_png_two_tone(2896, 2896, white, white);
    const Bytes companion = make_png_two_tone(2896, 2896, grey, white);
    const Bytes scans = make_progressive_jpeg(2048, 2048, 1000);
    const Hostile plain_kinds[] = {
        Hostile::HugeRuns, Hostile::ManyRuns, Hostile::Scans,          Hostile::RunsByCompanion, Hostile::Plain,
        Hostile::Plain,    Hostile::Plain,    Hostile::Plain,          Hostile::Plain,           Hostile::HugeRuns,
        Hostile::ManyRuns, Hostile::Scans,    Hostile::RunsByCompanion};

    std::vector<Hostile> kinds;
    std::vector<RawZipEntry> archived;
    const RawZipEntry zeros = deflated_zeros("", size_t{64} << 20);
    for (const std::string& name : gorvane_picture_names()) {
        if (archived.size() < ArchivedNames) {
            // The 64 MiB are packed once, before the loop; each name gets a copy of the packed
            // bytes.
            RawZipEntry bomb = zeros;
            bomb.name = name;
            archived.push_back(bomb);
            kinds.push_back(Hostile::ArchiveBomb);
            continue;
        }
        // kinds already holds the twelve archived names, so the 25 names give indices 0 to 12
        // here, one for each of the thirteen plain kinds. The index has to be taken before kind is
        // pushed.
        const Hostile kind = plain_kinds[(kinds.size() - ArchivedNames) % std::size(plain_kinds)];
        kinds.push_back(kind);
        const std::filesystem::path file = folder / "image" / name;
        switch (kind) {
            case Hostile::HugeRuns:
                write_file(file, huge_runs);
                break;
            case Hostile::ManyRuns:
                write_file(file, many_runs);
                break;
            case Hostile::Scans:
                write_file(file, scans);
                break;
            case Hostile::RunsByCompanion:
                write_file(file, plain);
                write_file(folder / "image" / companion_of(name), companion);
                break;
            default:
                write_file(file, plain);
                break;
        }
    }
    // Written after the loop, once the twelve entries are gathered.
    write_file(folder / "image.DXA", make_raw_zip(archived));
    return kinds;
}
