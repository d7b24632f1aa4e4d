// Rewrites a rendered PNG in the form the battle game decodes fastest: 8 bits a channel, RGB (RGBA where
// some pixel is not opaque), every row unfiltered and the whole deflated at zlib's fastest level. Filters
// and strong packing save little on these pictures and cost the game most of its decoding time at start.
// The pixels stay exactly as rendered.
//   png_plain <in.png> <out.png>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "load_rgba.h"

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put_u32(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

bool deflate_fastest(const std::vector<uint8_t>& raw, std::vector<uint8_t>* packed) {
    uLongf size = compressBound(uLong(raw.size()));
    packed->resize(size);
    if (compress2(packed->data(), &size, raw.data(), uLong(raw.size()), Z_BEST_SPEED) != Z_OK) return false;
    packed->resize(size);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_plain in.png out.png\n");
        return 2;
    }
    SDL_Surface* rgba = load_rgba("png_plain", argv[1]);
    if (rgba == nullptr) return 1;
    const int width = rgba->w, height = rgba->h;
    auto row_of = [&](int y) { return static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch); };
    bool opaque = true;
    for (int y = 0; y < height && opaque; ++y) {
        for (int x = 0; x < width; ++x) opaque = opaque && row_of(y)[4 * x + 3] == 255;
    }
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> raw;
    raw.reserve((size_t(width) * channels + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter type None
        const uint8_t* row = row_of(y);
        for (int x = 0; x < width; ++x) raw.insert(raw.end(), row + 4 * x, row + 4 * x + channels);
    }
    SDL_FreeSurface(rgba);

    std::vector<uint8_t> packed;
    if (!deflate_fastest(raw, &packed)) {
        std::fprintf(stderr, "png_plain: cannot deflate %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> header;
    put_u32(header, uint32_t(width));
    put_u32(header, uint32_t(height));
    header.insert(header.end(), {8, uint8_t(opaque ? 2 : 6), 0, 0, 0});  // depth, colour type, methods
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "png_plain: cannot write %s\n", argv[2]);
        return 1;
    }
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "png_plain: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
