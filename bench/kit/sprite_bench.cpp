// The kit's keyed draw of the battle game's sprites against SDL's colour-keyed RLE blit of the same
// pictures into a 640x480 RGB565 surface, both timed in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/scratch_kit.h"
#include "host.h"
#include "host_headless.h"
#include "kit.h"
#include "resources.h"

extern const ProgramResource program_resources[] = {{0, nullptr, nullptr, 0}};
extern const int program_resource_count = 0;

namespace {

// The game's own pictures of the three sprite sizes, drawn where the game draws them.
struct Sprite {
    const char* file;       // in the game's image folder (UTF-8)
    const char* game_path;  // as the game names it, in Shift-JIS
    int x, y;
};
const Sprite sprites[] = {
    {"マモン.btr", "image\\\x83\x7d\x83\x82\x83\x93.btr", 300, 0},  // an enemy, 340x200
    {"コマンド＿基本.btr", "image\\\x83\x52\x83\x7d\x83\x93\x83\x68\x81\x51\x8a\xee\x96\x7b.btr", 472,
     328},                                      // the command menu, 168x152
    {"毒.btr", "image\\\x93\xc5.btr", 60, 90},  // a status icon, 72x20
};

// The kit started in a folder of its own holding copies of the game's pictures, drawing on the back screen.
ScratchKit& kit() {
    static ScratchKit started("SpriteBench", GORVANE_IMAGE_DIR, KitDrawTargetBack);
    return started;
}

// The same picture as SDL's colour-keyed (black), RLE-accelerated 16-bit surface.
struct SdlSprite {
    SDL_Surface* source = nullptr;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, KitScreenWidth, KitScreenHeight, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Rect where{};
    explicit SdlSprite(const Sprite& sprite) {
        const std::vector<unsigned char> bytes = read_bytes(std::filesystem::path(GORVANE_IMAGE_DIR) / sprite.file);
        HostImage image{};
        if (host_image_decode(bytes.data(), bytes.size(), 4096, size_t{64} << 20, &image) != 0) std::abort();
        source = SDL_CreateRGBSurfaceWithFormat(0, image.w, image.h, 16, SDL_PIXELFORMAT_RGB565);
        for (int y = 0; y < image.h; ++y) {
            auto* row = reinterpret_cast<uint16_t*>(static_cast<unsigned char*>(source->pixels) + y * source->pitch);
            for (int x = 0; x < image.w; ++x) {
                const uint32_t c = image.pixels[size_t(y) * image.w + x];
                row[x] = uint16_t(((c >> 8) & 0xf800) | ((c >> 5) & 0x07e0) | ((c >> 3) & 0x001f));
            }
        }
        host_image_free(&image);
        SDL_SetColorKey(source, SDL_TRUE, 0);
        SDL_SetSurfaceRLE(source, 1);
        where = SDL_Rect{sprite.x, sprite.y, source->w, source->h};
        blit();  // the first blit encodes the runs
    }
    ~SdlSprite() {
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);
    }
    void blit() {
        SDL_Rect to = where;
        SDL_BlitSurface(source, nullptr, target, &to);
    }
};

// Draws per timed batch, so that a batch lasts some tens of microseconds whatever the sprite's size.
int batch_of(const SDL_Surface* source) { return std::max(1, 100000 / (source->w * source->h)); }

// Times a batch of each in turn, the first and the second leading by turns (an iteration is both
// batches). "vs_sdl" is the median of the ratios of batches run side by side, which holds up on a busy
// machine where averages wander (below 1: the first is faster); "ns" and "sdl_ns" are the fastest draw
// of each.
template <typename First, typename Second>
void in_turns(benchmark::State& state, int batch, First first, Second second) {
    using Clock = std::chrono::steady_clock;
    auto time_batch = [batch](auto draw) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i) draw();
        benchmark::ClobberMemory();
        return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / batch;
    };
    double best_first = 1e18, best_second = 1e18;
    std::vector<double> ratios;
    bool first_leads = true;
    for (auto _ : state) {
        double first_ns, second_ns;
        if (first_leads) {
            first_ns = time_batch(first);
            second_ns = time_batch(second);
        } else {
            second_ns = time_batch(second);
            first_ns = time_batch(first);
        }
        first_leads = !first_leads;
        state.SetIterationTime((first_ns + second_ns) * batch * 1e-9);
        best_first = std::min(best_first, first_ns);
        best_second = std::min(best_second, second_ns);
        ratios.push_back(first_ns / second_ns);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ns"] = best_first;
    state.counters["sdl_ns"] = best_second;
    state.counters["vs_sdl"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}

void KitKeyedSpriteVsSdlRle(benchmark::State& state) {
    const Sprite& sprite = sprites[state.range(0)];
    kit();
    const int handle = kit_load_image(sprite.game_path, 0);
    if (handle < 0) {
        state.SkipWithError("the picture does not load");
        return;
    }
    SdlSprite sdl(sprite);
    in_turns(
        state, batch_of(sdl.source), [&] { kit_draw_image(sprite.x, sprite.y, handle, 1); }, [&] { sdl.blit(); });
    state.SetLabel(std::to_string(sdl.source->w) + "x" + std::to_string(sdl.source->h));
    kit_free_image(handle);
}

// The method's own bias: SDL's blit against itself reads 1.0 when the turns are fair.
void SdlRleVsItself(benchmark::State& state) {
    SdlSprite sdl(sprites[state.range(0)]);
    in_turns(
        state, batch_of(sdl.source), [&] { sdl.blit(); }, [&] { sdl.blit(); });
}

BENCHMARK(KitKeyedSpriteVsSdlRle)->DenseRange(0, 2)->UseManualTime();
BENCHMARK(SdlRleVsItself)->DenseRange(0, 2)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
