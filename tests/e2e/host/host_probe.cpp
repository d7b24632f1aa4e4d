// A small program on the real host for the end-to-end test: it opens a window, shows a known frame,
// and reports on standard output every key and the close request it receives; H hides and shows it again,
// B paints a band across the frame, Esc ends it as a close request does.
//   host_probe TITLE   exits 0 once closed, 3 when nothing closed it within 30 seconds.
#include <cstdint>
#include <cstdio>

#include "host.h"

namespace {
constexpr int width = 320;
constexpr int height = 240;

// 16-bit: left half red, right half blue, a green band across the top 40 rows.
void fill_565(uint16_t* frame) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint16_t colour = x < width / 2 ? 0xf800 : 0x001f;
            if (y < 40) colour = 0x07e0;
            frame[y * width + x] = colour;
        }
    }
}

// 32-bit: all white but a black square in the middle, shown after the first key.
void fill_xrgb(uint32_t* frame) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool square = x >= 140 && x < 180 && y >= 100 && y < 140;
            frame[y * width + x] = square ? 0x000000 : 0xffffff;
        }
    }
}

uint16_t frame_565[width * height];
uint32_t frame_xrgb[width * height];
}  // namespace

int main(int argc, char** argv) {
    const char* title = argc > 1 ? argv[1] : "host probe";
    if (host_init() != 0) {
        std::fprintf(stderr, "host_init: %s\n", host_last_error());
        return 2;
    }
    const int window = host_window_create(title, 0, 0, width, height);
    if (window == 0) {
        std::fprintf(stderr, "host_window_create: %s\n", host_last_error());
        return 2;
    }
    const uint32_t icon[16 * 16] = {};
    host_window_set_icon(window, icon, 16, 16);
    host_window_show(window);
    host_window_move(window, 40, 30);
    fill_565(frame_565);
    fill_xrgb(frame_xrgb);
    int client_w = 0, client_h = 0;
    host_window_client_size(window, &client_w, &client_h);
    int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0, desktop_w = 0, desktop_h = 0;
    host_window_position(window, &x, &y);
    host_window_borders(window, &left, &top, &right, &bottom);
    host_desktop_size(&desktop_w, &desktop_h);
    std::printf("window %dx%d driver %s\n", client_w, client_h, host_video_driver());
    std::printf("position %d,%d borders %d %d %d %d desktop %dx%d\n", x, y, left, top, right, bottom, desktop_w,
                desktop_h);
    std::fflush(stdout);

    bool show_xrgb = false;
    int frames = 0;
    const uint64_t started = host_ticks_ms();
    while (host_ticks_ms() - started < 30000) {
        HostEvent event{};
        while (host_poll_event(&event)) {
            if (event.type == HostEventKeyDown || event.type == HostEventKeyUp) {
                std::printf("key %s dik %d vk %d repeat %d window %d\n", event.type == HostEventKeyDown ? "down" : "up",
                            event.dik_code, event.virtual_key, event.repeat, event.window == window);
                if (event.type == HostEventKeyDown) show_xrgb = true;
                if (event.type == HostEventKeyDown && event.dik_code == 0x23 && event.repeat == 0) {  // H
                    host_window_hide(window);
                    host_window_show(window);
                    std::printf("hidden and shown\n");
                }
                if (event.type == HostEventKeyDown && event.dik_code == 0x30) {  // B: only rows 60 to 79 change
                    for (int i = 60 * width; i < 80 * width; ++i) frame_xrgb[i] = 0x00ff00;
                    std::printf("band painted\n");
                }
                if (event.type == HostEventKeyDown && event.dik_code == 0x01) event.type = HostEventCloseRequested;
            } else if (event.type == HostEventFocusGained) {
                std::printf("focus gained\n");
            }
            if (event.type == HostEventCloseRequested) {
                std::printf("close requested window %d frames %d ms %llu\n", event.window == window, frames,
                            static_cast<unsigned long long>(host_ticks_ms() - started));
                std::fflush(stdout);
                host_quit();
                return 0;
            }
            std::fflush(stdout);
        }
        if (show_xrgb) {
            host_window_present(window, frame_xrgb, width * 4, width, height, HostPixelsXrgb8888, 1);
        } else {
            host_window_present(window, frame_565, width * 2, width, height, HostPixelsRgb565, 1);
        }
        ++frames;
    }
    host_quit();
    return 3;
}
