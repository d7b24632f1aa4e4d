// The kit's benchmarks' set-up: the kit started on the headless host in a scratch folder of its own, with
// an image/ folder there for the pictures, for as long as it lives; and a file's bytes.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host_headless.h"
#include "kit.h"

struct ScratchKit {
    std::filesystem::path folder;
    // images: a folder whose pictures image/ gets a copy of, or null to leave it empty; draw_target: the
    // screen drawing goes to (KitDrawTargetBack, or the front as kit_init leaves it).
    ScratchKit(const char* title, const char* images, int draw_target = KitDrawTargetFront) {
        char pattern[] = "/tmp/kit-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        std::filesystem::create_directory(folder / "image");
        if (images != nullptr) std::filesystem::copy(images, folder / "image");
        std::filesystem::current_path(folder);
        headless_reset();
        kit_set_window_title(title);
        if (kit_init() != 0 || kit_set_draw_target(draw_target) != 0) std::abort();
    }
    ~ScratchKit() {
        kit_shutdown();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(folder);
    }
};

inline std::vector<unsigned char> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
