// The kit's drawing against a plain memcpy of one screen and against SDL's colour-keyed RLE blit.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/paired.h"
#include "common/scratch_kit.h"
#include "host_headless.h"
#include "kit.h"
#include "resources.h"

extern const ProgramResource program_resources[] = {{0, nullptr, nullptr, 0}};
extern const int program_resource_count = 0;

namespace {

constexpr size_t ScreenBytes = size_t{KitScreenWidth} * KitScreenHeight * 2;

// Pictures as 0xAARRGGBB, written in the kit's raw "BGRA" layout.
using Picture = std::vector<uint32_t>;

// A figure over black: an ellipse holding half of the picture's pixels, coloured with a gradient.
Picture half_black(int w, int h) {
    Picture p(size_t(w) * h, 0xff000000);
    double rx = w / 2.0 * std::sqrt(2 / M_PI), ry = h / 2.0 * std::sqrt(2 / M_PI);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - w / 2.0) / rx, dy = (y + 0.5 - h / 2.0) / ry;
            if (dx * dx + dy * dy <= 1) p[size_t(y) * w + x] = 0xff000000u | (x & 255) << 16 | (y & 255) << 8 | 0x80;
        }
    }
    return p;
}

Picture opaque(int w, int h) {
    Picture p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[size_t(y) * w + x] = 0xff000000u | (x & 255) << 16 | (y & 255) << 8 | 0x40;
    return p;
}

ScratchKit& folder() {
    static ScratchKit started("KitBench", nullptr, KitDrawTargetBack);
    return started;
}

int load(const char* name, const Picture& p, int w, int h) {
    folder();
    std::ofstream out(std::string("image/") + name, std::ios::binary);
    uint32_t header[3] = {0x41524742, uint32_t(w), uint32_t(h)};  // "BGRA"
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(p.data()), std::streamsize(p.size() * 4));
    out.close();
    return kit_load_image((std::string("image\\") + name).c_str(), 0);
}

// Times each draw beside one memcpy of a screen; "vs_memcpy" is the ratio of the fastest of each.
template <typename Draw>
void run(benchmark::State& state, Draw draw) {
    CopyBuffers baseline = copy_buffers_make(ScreenBytes);
    const PairedBest best = run_paired(state, draw, [&] { copy_buffers_copy(baseline); });
    copy_buffers_free(baseline);
    state.counters["vs_memcpy"] = best.work_ns / best.baseline_ns;
}

// The yardstick against itself: a second pair of buffers of the same layout reads 1.0 when the pairing is fair.
void ScreenMemcpy(benchmark::State& state) {
    CopyBuffers own = copy_buffers_make(ScreenBytes);
    run(state, [&] { copy_buffers_copy(own); });
    copy_buffers_free(own);
}

void KitDrawOpaqueFullScreen(benchmark::State& state) {
    static int handle = load("opaque.btr", opaque(640, 480), 640, 480);
    run(state, [] { kit_draw_image(0, 0, handle, 1); });
}

void KitDrawHalfBlack(benchmark::State& state) {
    static int handle = load("half.btr", half_black(640, 480), 640, 480);
    run(state, [] { kit_draw_image(0, 0, handle, 1); });
}

// SDL's blit of the same half-black picture: 16-bit surfaces, colour key black, RLE acceleration.
struct SdlHalfBlack {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
    SdlHalfBlack() {
        Picture p = half_black(640, 480);
        auto* pixels = static_cast<uint16_t*>(source->pixels);
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                uint32_t c = p[size_t(y) * 640 + x];
                pixels[y * (source->pitch / 2) + x] =
                    uint16_t(((c >> 8) & 0xf800) | ((c >> 5) & 0x07e0) | ((c >> 3) & 0x001f));
            }
        }
        SDL_SetColorKey(source, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(source, 1);
        SDL_BlitSurface(source, nullptr, target, nullptr);  // the first blit encodes the runs
    }
    ~SdlHalfBlack() {
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);
    }
    void blit() { SDL_BlitSurface(source, nullptr, target, nullptr); }
};

void SdlBlitColourKeyRle(benchmark::State& state) {
    SdlHalfBlack sdl;
    run(state, [&] { sdl.blit(); });
}

// The kit's draw and SDL's blit of the half-black picture side by side: "vs_sdl" is the ratio of the
// fastest of each (below 1: the kit is faster).
void KitHalfBlackVsSdl(benchmark::State& state) {
    static int handle = load("half.btr", half_black(640, 480), 640, 480);
    SdlHalfBlack sdl;
    const PairedBest best = run_paired(
        state, [] { kit_draw_image(0, 0, handle, 1); }, [&] { sdl.blit(); });
    state.counters["vs_sdl"] = best.work_ns / best.baseline_ns;
}

// A battle frame: clear, background, menu picture, arrow, the six status texts, two status icons, the
// enemy picture and one message line.
void KitBattleFrame(benchmark::State& state) {
    static int background = load("back.btr", opaque(640, 480), 640, 480);
    static int menu = load("menu.btr", half_black(168, 152), 168, 152);
    static int arrow = load("arrow.btr", half_black(24, 24), 24, 24);
    static int icon = load("icon.btr", half_black(32, 32), 32, 32);
    static int enemy = load("enemy.btr", half_black(340, 320), 340, 320);
    const int colour = kit_get_color(0, 0, 0);
    run(state, [&] {
        kit_clear_draw_target();
        kit_draw_image(0, 0, background, 1);
        kit_draw_image(472, 328, menu, 1);
        kit_draw_image(480, 340, arrow, 1);
        kit_draw_formatted_text(60, 50, colour, "%s", "\x83\x7d\x83\x82\x83\x93");
        kit_draw_formatted_text(90, 70, colour, "\x82\x67\x82\x6f\x81\x40%d\x81\x5e%d", 120, 150);
        kit_draw_formatted_text(430, 205, colour, "\x97\x45\x8e\xd2");
        kit_draw_formatted_text(475, 225, colour, "\x82\x67\x82\x6f\x81\x40%d\x81\x5e%d", 80, 100);
        kit_draw_formatted_text(475, 250, colour, "\x82\x6c\x82\x6f\x81\x40%d\x81\x5e%d", 20, 30);
        kit_draw_formatted_text(475, 275, colour, "\x95\x4b\x8e\x45\x81\x40%d\x81\x5e\x33\x30", 12);
        kit_draw_image(375, 270, icon, 1);
        kit_draw_image(60, 90, icon, 1);
        kit_draw_image(300, 0, enemy, 1);
        kit_draw_formatted_text(25, 350, colour, "%s\x82\xcc\x8d\x55\x8c\x82\x81\x49", "\x83\x7d\x83\x82\x83\x93");
    });
}

// A shop frame: the full-screen picture loaded, drawn and freed in one call, as in every frame there.
void KitShopFrame(benchmark::State& state) {
    static int written = (load("shop.btr", opaque(640, 480), 640, 480), 0);
    (void)written;
    run(state, [] {
        kit_clear_draw_target();
        kit_load_and_draw_image(0, 0, "image\\shop.btr", 1);
    });
}

// A text of 1023 characters from the screen's left edge: only what lies on the screen costs anything.
void KitText1023Characters(benchmark::State& state) {
    folder();
    static const std::string text(1023, 'W');
    const int colour = kit_get_color(255, 255, 255);
    run(state, [&] { kit_draw_formatted_text(0, 100, colour, "%s", text.c_str()); });
}

BENCHMARK(ScreenMemcpy)->UseManualTime();
BENCHMARK(KitDrawOpaqueFullScreen)->UseManualTime();
BENCHMARK(KitDrawHalfBlack)->UseManualTime();
BENCHMARK(SdlBlitColourKeyRle)->UseManualTime();
BENCHMARK(KitHalfBlackVsSdl)->UseManualTime();
BENCHMARK(KitBattleFrame)->UseManualTime();
BENCHMARK(KitShopFrame)->UseManualTime();
BENCHMARK(KitText1023Characters)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
