// Finds a picture inside a screenshot, where a window manager (or a Wayland compositor) put it.
//   e2e_find_picture SHOT.ppm PICTURE.ppm [TOLERANCE [PERCENT]]
// Prints "X Y", the top-left corner of the first place where at least PERCENT (default 98) of the
// picture's pixels match the shot within TOLERANCE (default 0) in each channel; exits 1 where there is none.
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};

// The next number of a PPM header, past white space and "#" comments; -1 where there is none.
int header_number(FILE* in) {
    int c = std::fgetc(in);
    while (c == '#' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        if (c == '#') {
            while (c != '\n' && c != EOF) c = std::fgetc(in);
        }
        c = std::fgetc(in);
    }
    int value = -1;
    while (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
        if (value > 1 << 20) return -1;
        c = std::fgetc(in);
    }
    return value;  // the one white-space byte after it is read too
}

bool read_ppm(const char* file, Picture* picture) {
    FILE* in = std::fopen(file, "rb");
    if (in == nullptr) return false;
    const bool magic = std::fgetc(in) == 'P' && std::fgetc(in) == '6';
    picture->w = magic ? header_number(in) : -1;
    picture->h = magic ? header_number(in) : -1;
    const int max = magic ? header_number(in) : -1;
    const bool header = magic && max == 255 && picture->w > 0 && picture->h > 0;
    if (header) {
        picture->rgb.resize(static_cast<size_t>(picture->w) * picture->h * 3);
        const bool complete = std::fread(picture->rgb.data(), 1, picture->rgb.size(), in) == picture->rgb.size();
        std::fclose(in);
        return complete;
    }
    std::fclose(in);
    return false;
}

bool near(const unsigned char* a, const unsigned char* b, int tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: e2e_find_picture SHOT.ppm PICTURE.ppm [TOLERANCE [PERCENT]]\n");
        return 2;
    }
    Picture shot, picture;
    if (!read_ppm(argv[1], &shot) || !read_ppm(argv[2], &picture)) {
        std::fprintf(stderr, "e2e_find_picture: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
    const int percent = argc > 4 ? std::atoi(argv[4]) : 98;
    const long long pixels = static_cast<long long>(picture.w) * picture.h;
    const long long allowed = pixels - pixels * percent / 100;
    // A few points spread over the picture reject most places before every pixel is compared.
    std::vector<int> probes;
    for (int i = 0; i < 64; ++i) probes.push_back(static_cast<int>((pixels - 1) * i / 63));
    const long long probe_allowed = 64 - 64 * percent / 100 + 2;
    for (int y = 0; y + picture.h <= shot.h; ++y) {
        for (int x = 0; x + picture.w <= shot.w; ++x) {
            auto at_shot = [&](int index) {
                const int px = x + index % picture.w, py = y + index / picture.w;
                return &shot.rgb[(static_cast<size_t>(py) * shot.w + px) * 3];
            };
            long long missed = 0;
            for (int index : probes) {
                if (!near(at_shot(index), &picture.rgb[static_cast<size_t>(index) * 3], tolerance)) ++missed;
            }
            if (missed > probe_allowed) continue;
            missed = 0;
            for (long long index = 0; index < pixels && missed <= allowed; ++index) {
                if (!near(at_shot(static_cast<int>(index)), &picture.rgb[static_cast<size_t>(index) * 3], tolerance))
                    ++missed;
            }
            if (missed <= allowed) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
        }
    }
    return 1;
}
