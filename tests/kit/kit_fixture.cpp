#include "kit_fixture.h"

#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host_headless.h"
#include "kit.h"
#include "kit_record.h"

namespace {

void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}
void put32be(Bytes& b, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<unsigned char>(v >> shift));
}

void png_chunk(Bytes& png, const char* type, const Bytes& data) {
    put32be(png, static_cast<uint32_t>(data.size()));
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
    header.insert(header.end(), {8, 6, 0, 0, 0});
    png_chunk(png, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[size_t(y) * w + x];
            raw.insert(raw.end(), {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                   static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 24)});
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packed_size);
    compress(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packed_size);
    png_chunk(png, "IDAT", packed);
    png_chunk(png, "IEND", {});
    return png;
}

Bytes make_bmp(int w, int h, const Pixels& pixels) {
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

Bytes make_bgra(int w, int h, const Pixels& pixels) {
    Bytes b = {'B', 'G', 'R', 'A'};
    put32(b, w);
    put32(b, h);
    for (uint32_t p : pixels) put32(b, p);  // little-endian 0xAARRGGBB is B, G, R, A
    return b;
}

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
    Bytes d = dds_header(w, h, 0x41, nullptr, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000);
    for (uint32_t p : pixels) put32(d, p);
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

Bytes make_zip(const std::vector<std::pair<std::string, Bytes>>& entries) {
    char name[] = "/tmp/kit-zip-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) return {};
    close(fd);
    int error = 0;
    zip_t* zip = zip_open(name, ZIP_TRUNCATE, &error);
    for (const auto& [entry, bytes] : entries) {
        void* copy = std::malloc(bytes.size() + 1);
        std::memcpy(copy, bytes.data(), bytes.size());
        zip_source_t* source = zip_source_buffer(zip, copy, bytes.size(), 1);
        zip_file_add(zip, entry.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    zip_close(zip);
    std::ifstream in(name, std::ios::binary);
    Bytes archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(name);
    return archive;
}

void KitFolderTest::SetUp() {
    previous_folder = std::filesystem::current_path();
    char pattern[] = "/tmp/kit-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    std::filesystem::create_directory(folder / "image");
    std::filesystem::current_path(folder);
    headless_reset();
    kit_record_reset();
}

void KitFolderTest::TearDown() {
    kit_shutdown();
    kit_record_reset();
    std::filesystem::current_path(previous_folder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void KitTest::SetUp() {
    KitFolderTest::SetUp();
    ASSERT_EQ(ChangeWindowMode(1), 0);
    ASSERT_EQ(kit_set_window_title("KitTest"), 0);
    ASSERT_EQ(kit_init(), 0);
    ASSERT_EQ(kit_set_draw_target(KitDrawTargetBack), 0);
    kit_record_enable(1);
}

void KitTest::TearDown() { KitFolderTest::TearDown(); }

uint16_t KitTest::at(int x, int y) const { return kit_record_back_buffer()[y * KitScreenWidth + x]; }

int KitTest::load(const char* game_path) const { return kit_load_image(game_path, 0); }
