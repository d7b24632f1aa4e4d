// What the battle game's start-up spends on its pictures: the 22 it loads before its first frame, as the
// build writes them, loaded by the kit (read, decoded and made drawable) beside SDL_image decoding the
// same files from memory into 32-bit surfaces ("vs_sdl_image"), and the kit's decoding alone.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/paired.h"
#include "common/scratch_kit.h"
#include "host_headless.h"
#include "kit.h"
#include "kit_decode.h"
#include "resources.h"

extern const ProgramResource program_resources[] = {{0, nullptr, nullptr, 0}};
extern const int program_resource_count = 0;

namespace {

const char* const start_up_pictures[] = {
    "opening.btr",
    "HOW_TO_PLAY.btr",
    "HOW_TO_PLAY_2.btr",
    "battle_back.btr",
    "コマンド＿基本.btr",
    "コマンド＿魔法１.btr",
    "コマンド＿魔法２.btr",
    "CLIAR.btr",
    "GAMEOVER.btr",
    "毒.btr",
    "麻痺.btr",
    "眠り.btr",
    "interval_b.btr",
    "マモン.btr",
    "ベルフェゴール.btr",
    "アスモデウス.btr",
    "アスタロト.btr",
    "ベルゼブル.btr",
    "リヴァイアサン.btr",
    "サタン.btr",
    "yazirushi.btr",
    "yazirushi_ue.btr",
};
constexpr int PictureCount = sizeof start_up_pictures / sizeof start_up_pictures[0];

std::string plain_name(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%d.btr", i);
    return name;
}

// The kit started in a folder of its own holding the pictures under plain names (p0.btr ...), so that the
// game paths need no Shift-JIS here; the files' bytes are also kept in memory.
struct Kit {
    ScratchKit started{"LoadBench", nullptr};
    std::vector<std::vector<unsigned char>> files;
    Kit() {
        for (int i = 0; i < PictureCount; ++i) {
            const std::filesystem::path from = std::filesystem::path(GORVANE_IMAGE_DIR) / start_up_pictures[i];
            std::filesystem::copy_file(from, started.folder / "image" / plain_name(i));
            files.push_back(read_bytes(from));
            if (files.back().empty()) std::abort();
        }
    }
};

Kit& kit() {
    static Kit k;
    return k;
}

int handles[PictureCount];

void kit_load_all() {
    for (int i = 0; i < PictureCount; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "image\\%s", plain_name(i).c_str());
        handles[i] = kit_load_image(path, 0);
        if (handles[i] < 0) std::abort();
    }
}

void kit_free_all() {
    for (int& handle : handles) kit_free_image(handle);
}

void sdl_image_decode_all() {
    for (const std::vector<unsigned char>& file : kit().files) {
        SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
        SDL_Surface* decoded = IMG_Load_RW(source, 1);
        if (decoded == nullptr) std::abort();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        benchmark::DoNotOptimize(argb->pixels);
        SDL_FreeSurface(argb);
    }
}

// Loading the set, freed again between runs; the time is that of the loads alone.
void KitLoadStartUpPictures(benchmark::State& state) {
    kit();
    using Clock = std::chrono::steady_clock;
    double kit_best = 1e18, sdl_best = 1e18;
    for (auto _ : state) {
        const auto start = Clock::now();
        kit_load_all();
        const auto loaded = Clock::now();
        kit_free_all();
        const auto freed = Clock::now();
        sdl_image_decode_all();
        const auto decoded = Clock::now();
        const double kit_ns = std::chrono::duration<double, std::nano>(loaded - start).count();
        state.SetIterationTime(kit_ns * 1e-9);
        kit_best = std::min(kit_best, kit_ns);
        sdl_best = std::min(sdl_best, std::chrono::duration<double, std::nano>(decoded - freed).count());
    }
    state.counters["vs_sdl_image"] = kit_best / sdl_best;
    state.counters["sdl_image_ms"] = sdl_best * 1e-6;
    // What the 22 pictures hold once loaded, in MiB.
    kit_load_all();
    state.counters["held_MiB"] = double(KitMaxHeldPictureBytes - kit_picture_budget_left()) / double(1 << 20);
    kit_free_all();
}

// The kit's decoding alone, from the bytes in memory: what the format costs before anything is built.
void KitDecodeStartUpPictures(benchmark::State& state) {
    kit();
    for (auto _ : state) {
        for (const std::vector<unsigned char>& file : kit().files) {
            KitDecoded decoded{};
            const char* reason = "";
            if (kit_decode_picture(file.data(), file.size(), 8192, size_t{32} << 20, &decoded, &reason) != 0) {
                std::abort();
            }
            benchmark::DoNotOptimize(decoded.argb);
            kit_decoded_free(&decoded);
        }
    }
}

BENCHMARK(KitLoadStartUpPictures)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(KitDecodeStartUpPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
