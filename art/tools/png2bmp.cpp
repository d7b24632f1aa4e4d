// Converts a rendered picture to a plain 24-bit bottom-up Windows bitmap (BI_RGB).
//   png2bmp opaque <in.png> <out.bmp>   the picture over white
//   png2bmp halves <in.png> <out.bmp>   twice as wide: the picture on white, then the same picture on
//                                       black, for copies made with OR from the right half and then AND
//                                       from the left half; edges are cut at half coverage so that both
//                                       halves hold exactly the same picture pixels
//   png2bmp mono <in.png> <out.bmp>     every pixel snapped to black or white, for a copy made with AND

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "load_rgba.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

enum class Mode { Opaque, Halves, Mono };

void put_u16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

bool write_bmp(const char* path, const std::vector<Rgb>& pixels, int width, int height) {
    const uint32_t row_bytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t image_bytes = row_bytes * uint32_t(height);
    std::vector<uint8_t> out;
    out.reserve(54 + image_bytes);
    out.push_back('B');
    out.push_back('M');
    put_u32(out, 54 + image_bytes);  // file size
    put_u32(out, 0);                 // reserved
    put_u32(out, 54);                // offset of the pixels
    put_u32(out, 40);                // BITMAPINFOHEADER
    put_u32(out, uint32_t(width));
    put_u32(out, uint32_t(height));  // positive: bottom row first
    put_u16(out, 1);                 // planes
    put_u16(out, 24);                // bits per pixel
    put_u32(out, 0);                 // BI_RGB
    put_u32(out, image_bytes);
    put_u32(out, 2835);  // 72 dpi
    put_u32(out, 2835);
    put_u32(out, 0);
    put_u32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[size_t(y) * size_t(width) + size_t(x)];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (uint32_t pad = uint32_t(width) * 3; pad < row_bytes; ++pad) out.push_back(0);
    }
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && written;
}

uint8_t over(uint8_t colour, uint8_t alpha, uint8_t ground) {
    return uint8_t((colour * alpha + ground * (255 - alpha) + 127) / 255);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png2bmp opaque|halves|mono in.png out.bmp\n");
        return 2;
    }
    Mode mode;
    if (std::strcmp(argv[1], "opaque") == 0) {
        mode = Mode::Opaque;
    } else if (std::strcmp(argv[1], "halves") == 0) {
        mode = Mode::Halves;
    } else if (std::strcmp(argv[1], "mono") == 0) {
        mode = Mode::Mono;
    } else {
        std::fprintf(stderr, "png2bmp: unknown mode %s\n", argv[1]);
        return 2;
    }
    SDL_Surface* rgba = load_rgba("png2bmp", argv[2]);
    if (rgba == nullptr) return 1;
    const int width = rgba->w;
    const int height = rgba->h;
    const int out_width = mode == Mode::Halves ? width * 2 : width;
    std::vector<Rgb> pixels(size_t(out_width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x) * 4;
            const uint8_t alpha = p[3];
            Rgb& out = pixels[size_t(y) * size_t(out_width) + size_t(x)];
            if (mode == Mode::Halves) {
                Rgb& right = pixels[size_t(y) * size_t(out_width) + size_t(width + x)];
                if (alpha >= 128) {
                    out = Rgb{p[0], p[1], p[2]};
                    right = out;
                } else {
                    out = Rgb{255, 255, 255};
                    right = Rgb{0, 0, 0};
                }
                continue;
            }
            out = Rgb{over(p[0], alpha, 255), over(p[1], alpha, 255), over(p[2], alpha, 255)};
            if (mode == Mode::Mono) {
                const int luma = (out.r * 299 + out.g * 587 + out.b * 114) / 1000;
                const uint8_t level = luma >= 128 ? 255 : 0;
                out = Rgb{level, level, level};
            }
        }
    }
    SDL_FreeSurface(rgba);
    if (!write_bmp(argv[3], pixels, out_width, height)) {
        std::fprintf(stderr, "png2bmp: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
