/*
 * Encodes small known pictures in memory, hands the bytes to host_image_decode and compares the
 * pixels that come back. The 3 x 2 sample goes through PNG, BMP and TGA without loss, while JPEG
 * gets a plain colour and a tolerance. The last test changes or cuts good files and tightens the
 * limits, where a decode must return -1. A successful decode leaves pixels that the test gives
 * back with host_image_free.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "host.h"
#include "pictures.h"

namespace {
// Generous limits for the tests that aren't about them. They agree with each other: 4096 x 4096
// pixels of 4 bytes are exactly 64 MiB.
constexpr int big_side = 4096;
constexpr size_t big_bytes = 64u << 20;

// A 3x2 picture: red, green, blue / white, black, grey.
const uint32_t sample_pixels[6] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff, 0xff000000, 0xff808080};

// The caller frees the surface.
SDL_Surface* sample_surface() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    // Copied row by row, 3 pixels of 4 bytes at a time, because a surface's pitch may be wider
    // than its 12 bytes of pixels.
    for (int y = 0; y < 2; ++y) {
        std::memcpy(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch, sample_pixels + 3 * y, 12);
    }
    return surface;
}

enum class Saver { Png, Bmp };

std::vector<unsigned char> encode(Saver saver) {
    // The memory stream can't grow, so the buffer is made far larger than a 3 x 2 file and cut
    // down afterwards.
    std::vector<unsigned char> buffer(1 << 16);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    SDL_Surface* surface = sample_surface();
    // The BMP is saved from a copy without alpha, as a 24-bit picture.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    int result = -1;
    if (saver == Saver::Png) result = IMG_SavePNG_RW(surface, out, 0);
    if (saver == Saver::Bmp) result = SDL_SaveBMP_RW(rgb, out, 0);
    EXPECT_EQ(result, 0) << SDL_GetError();
    // The stream position is the number of bytes written. It has to be read before the close,
    // which is why both savers are told with a last argument of 0 to leave the stream open.
    buffer.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(surface);
    return buffer;
}

// Uncompressed true-colour TGA, rows stored top first.
std::vector<unsigned char> sample_tga() {
    return make_tga(3, 2, Pixels(std::begin(sample_pixels), std::end(sample_pixels)), false);
}

// Compares all four bytes, alpha included, each at most tolerance apart. The casts to int matter:
// as unsigned values 0x10 - 0x12 would wrap instead of giving -2.
bool close_to(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > tolerance) {
            return false;
        }
    }
    return true;
}
}  // namespace

TEST(ImageDecode, RecognisesEachFormatByContent) {
    struct Case {
        const char* name;
        std::vector<unsigned char> file;
        int tolerance;
    };
    const Case cases[] = {
        {"png", encode(Saver::Png), 0},
        {"bmp", encode(Saver::Bmp), 0},
        {"tga", sample_tga(), 0},
    };
    for (const Case& c : cases) {
        HostImage image{};
        // No file name is passed, so the format can be told from the bytes alone.
        ASSERT_EQ(host_image_decode(c.file.data(), c.file.size(), big_side, big_bytes, &image), 0) << c.name;
        ASSERT_EQ(image.w, 3) << c.name;
        ASSERT_EQ(image.h, 2) << c.name;
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(close_to(image.pixels[i], sample_pixels[i], c.tolerance))
                << c.name << " pixel " << i << ": " << std::hex << image.pixels[i];
        }
        host_image_free(&image);
        EXPECT_EQ(image.pixels, nullptr);
    }
}

TEST(ImageDecode, Jpeg) {
    // A plain colour, so the lossy coding leaves it close to what went in.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(surface, nullptr, 0xff2060c0);
    std::vector<unsigned char> file(1 << 16);
    SDL_RWops* out = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    ASSERT_EQ(IMG_SaveJPG_RW(surface, out, 0, 95), 0) << SDL_GetError();
    file.resize(static_cast<size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    HostImage image{};
    // With a tolerance of 6, blue may come back as anything from 0xba to 0xc6.
    ASSERT_EQ(host_image_decode(file.data(), file.size(), big_side, big_bytes, &image), 0);
    ASSERT_EQ(image.w, 16);
    ASSERT_EQ(image.h, 16);
    for (int i = 0; i < 16 * 16; ++i)
        ASSERT_TRUE(close_to(image.pixels[i], 0xff2060c0, 6)) << std::hex << image.pixels[i];
    host_image_free(&image);
}

TEST(ImageDecode, RefusesBadAndOversizedPictures) {
    const std::vector<unsigned char> png = encode(Saver::Png);
    HostImage image{};
    EXPECT_EQ(host_image_decode(png.data(), png.size(), 2, big_bytes, &image), -1);  // wider than max_side
    // The pixels need 3 * 2 * 4 = 24 bytes, and this limit is one short.
    EXPECT_EQ(host_image_decode(png.data(), png.size(), big_side, 3 * 2 * 4 - 1, &image), -1);
    EXPECT_EQ(host_image_decode(png.data(), png.size(), 3, 3 * 2 * 4, &image), 0);  // exactly at the limits
    host_image_free(&image);

    // A header that claims 60000 x 60000 is refused before decoding.
    std::vector<unsigned char> huge = png;
    // In a PNG, bytes 16 to 19 hold the width and 20 to 23 the height, high byte first; 0xea60 is
    // 60000. That is under the side limit of 65535 passed here, but 60000 * 60000 * 4 is 14.4
    // billion bytes, far over big_bytes and too much for 32 bits.
    huge[16] = 0;
    huge[17] = 0;
    huge[18] = 0xea;
    huge[19] = 0x60;
    huge[20] = 0;
    huge[21] = 0;
    huge[22] = 0xea;
    huge[23] = 0x60;
    EXPECT_EQ(host_image_decode(huge.data(), huge.size(), 65535, big_bytes, &image), -1);

    std::vector<unsigned char> zero_wide = sample_tga();
    // Byte 12 is the low byte of the TGA width. The high byte is already 0, so the width drops
    // from 3 to 0.
    zero_wide[12] = 0;
    EXPECT_EQ(host_image_decode(zero_wide.data(), zero_wide.size(), big_side, big_bytes, &image), -1);

    // The first half still has the signature and the stated size, but the file ends too early.
    const std::vector<unsigned char> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    EXPECT_EQ(host_image_decode(cut.data(), cut.size(), big_side, big_bytes, &image), -1);
    const unsigned char text[] = "this is not a picture at all";
    EXPECT_EQ(host_image_decode(text, sizeof text, big_side, big_bytes, &image), -1);
    EXPECT_EQ(host_image_decode(nullptr, 10, big_side, big_bytes, &image), -1);
    // The one good decode was freed above, and the failures after it must leave no pixels behind.
    EXPECT_EQ(image.pixels, nullptr);
}
