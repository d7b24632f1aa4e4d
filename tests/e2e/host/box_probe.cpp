// The host's message box for the end-to-end tests.
//   box_probe render TEXT ICON FILE.ppm   draws the box as the host shows it, into a PPM picture, and prints
//                                         "box WxH button X Y W H" (button within the box)
//   box_probe show CAPTION TEXT ICON [owner] [twice]
//                                         shows the box (over a 400x300 window at 100,100 with "owner"; once
//                                         more after it is closed with "twice"), prints "box shown" before and
//                                         "box returned" once it is closed; exits 0
// ICON: none, information, warning or error.
#include <cstdio>
#include <cstring>
#include <vector>

#include "host.h"
#include "host_box.h"
#include "host_font.h"

namespace {
int icon_of(const char* name) {
    if (std::strcmp(name, "information") == 0) return HostIconInformation;
    if (std::strcmp(name, "warning") == 0) return HostIconWarning;
    if (std::strcmp(name, "error") == 0) return HostIconError;
    return HostIconNone;
}

int render(const char* text, int icon, const char* file) {
    if (host_font_open(nullptr) != HostFontReady) {
        std::fprintf(stderr, "no font\n");
        return 2;
    }
    HostBoxLayout layout{};
    host_box_layout(text, icon, &layout);
    std::vector<uint32_t> pixels(static_cast<size_t>(layout.w) * layout.h);
    host_box_draw(layout, text, false, pixels.data());
    FILE* out = std::fopen(file, "wb");
    if (out == nullptr) return 2;
    std::fprintf(out, "P6\n%d %d\n255\n", layout.w, layout.h);
    for (uint32_t pixel : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
    std::printf("box %dx%d button %d %d %d %d\n", layout.w, layout.h, layout.button_x, layout.button_y, layout.button_w,
                layout.button_h);
    host_font_close();
    return 0;
}

int show(const char* caption, const char* text, int icon, bool with_owner, int times) {
    if (host_init() != 0) {
        std::fprintf(stderr, "host_init: %s\n", host_last_error());
        return 2;
    }
    int owner = 0;
    if (with_owner) {
        owner = host_window_create("box owner", 100, 100, 400, 300);
        static uint32_t grey[400 * 300];
        for (uint32_t& pixel : grey) pixel = 0x808080;
        host_window_show(owner);
        host_window_present(owner, grey, 400 * 4, 400, 300, HostPixelsXrgb8888, 0);
    }
    for (int i = 0; i < times; ++i) {
        std::printf("box shown\n");
        std::fflush(stdout);
        host_message_box(owner, caption, text, icon);
        std::printf("box returned\n");
        std::fflush(stdout);
    }
    host_quit();
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "render") == 0) return render(argv[2], icon_of(argv[3]), argv[4]);
    if (argc >= 5 && std::strcmp(argv[1], "show") == 0) {
        bool owner = false;
        int times = 1;
        for (int i = 5; i < argc; ++i) {
            owner = owner || std::strcmp(argv[i], "owner") == 0;
            if (std::strcmp(argv[i], "twice") == 0) times = 2;
        }
        return show(argv[2], argv[3], icon_of(argv[4]), owner, times);
    }
    std::fprintf(stderr, "usage: box_probe render TEXT ICON FILE.ppm | show CAPTION TEXT ICON [owner] [twice]\n");
    return 2;
}
