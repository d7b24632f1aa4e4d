#include "puzzle_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fresh_process.h"
#include "host_headless.h"
#include "win32_testing.h"
#include "window.h"

time_t fake_now = 1700000000;

// Replaces the C library's clock in the test programs, so that minutes of play take no time.
time_t time(time_t* out) noexcept {
    if (out != nullptr) {
        *out = fake_now;
    }
    return fake_now;
}

const uint32_t block_colours[6] = {0x808080, 0x0000ff, 0x00ff00, 0x800080, 0xff0000, 0xffff00};

uint32_t digit_colour(int digit) { return 0xc80032u | (static_cast<uint32_t>(10 + 20 * digit) << 8); }

namespace {

struct Picture {
    int width;
    int height;
    std::vector<uint32_t> pixels;

    Picture(int w, int h, uint32_t colour) : width(w), height(h), pixels(static_cast<size_t>(w * h), colour) {}
    void fill(int x, int y, int w, int h, uint32_t colour) {
        for (int row = y; row < y + h; row++) {
            for (int column = x; column < x + w; column++) {
                pixels[static_cast<size_t>(row * width + column)] = colour;
            }
        }
    }
};

void write_bmp(const std::string& path, const Picture& picture) {
    const int row_bytes = (picture.width * 3 + 3) / 4 * 4;
    const uint32_t image_size = static_cast<uint32_t>(row_bytes * picture.height);
    std::vector<unsigned char> file(54 + image_size, 0);
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; i++) {
            file[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(picture.width));
    put32(22, static_cast<uint32_t>(picture.height));
    file[26] = 1;
    file[28] = 24;
    put32(34, image_size);
    for (int row = 0; row < picture.height; row++) {
        // Bottom row first.
        unsigned char* out = &file[54 + static_cast<size_t>(row_bytes * (picture.height - 1 - row))];
        for (int column = 0; column < picture.width; column++) {
            const uint32_t colour = picture.pixels[static_cast<size_t>(row * picture.width + column)];
            out[3 * column + 0] = static_cast<unsigned char>(colour);
            out[3 * column + 1] = static_cast<unsigned char>(colour >> 8);
            out[3 * column + 2] = static_cast<unsigned char>(colour >> 16);
        }
    }
    FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    std::fwrite(file.data(), 1, file.size(), stream);
    std::fclose(stream);
}

// Left half: the picture on white; right half: the same on black. The picture is a ring.
Picture two_pass_picture(int width, int height, uint32_t colour) {
    Picture picture(2 * width, height, colour);
    picture.fill(RingWidth, RingWidth, width - 2 * RingWidth, height - 2 * RingWidth, White);
    picture.fill(width + RingWidth, RingWidth, width - 2 * RingWidth, height - 2 * RingWidth, Black);
    return picture;
}

void write_pictures(const std::string& folder) {
    const std::string images = folder + "/Images/";
    std::filesystem::create_directories(images);
    write_bmp(images + "title.bmp", Picture(720, 480, TitleColour));
    write_bmp(images + "explanation.bmp", Picture(720, 480, ExplanationColour));
    write_bmp(images + "explanationVS.bmp", Picture(720, 480, ExplanationVsColour));
    write_bmp(images + "background_.bmp", Picture(720, 480, BackgroundColour));
    write_bmp(images + "frame_.bmp", Picture(720, 49, FrameColour));
    write_bmp(images + "cursor.bmp", two_pass_picture(72, 40, CursorColour));
    write_bmp(images + "Wexlin.bmp", two_pass_picture(64, 48, IndicatorColour));
    const char* block_files[6] = {"Block_Grey.bmp",   "Block_Blue.bmp", "Block_Green.bmp",
                                  "Block_Purple.bmp", "Block_Red.bmp",  "Block_Yellow.bmp"};
    for (int colour = 0; colour < 6; colour++) {
        write_bmp(images + block_files[colour], Picture(32, 32, block_colours[colour]));
    }
    write_bmp(images + "block_GO.bmp", Picture(32, 32, DeadColour));
    Picture digits(200, 30, Black);
    for (int slot = 0; slot < 10; slot++) {
        digits.fill(20 * slot, 0, 18, 30, digit_colour((slot + 1) % 10));
    }
    write_bmp(images + "number.bmp", digits);
    // Dark left half, white right half: ANDed over the play screen.
    Picture game_over(128, 64, White);
    game_over.fill(0, 0, 64, 64, Black);
    write_bmp(images + "GameOver.bmp", game_over);
}

struct TestFolder {
    std::string path;
    ~TestFolder() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};
TestFolder test_folder;

struct RunState {
    const std::function<void(HWND)>* body;
    bool body_done;
};

void idle_hook(void* context) {
    RunState& run = *static_cast<RunState*>(context);
    if (!run.body_done) {
        run.body_done = true;
        (*run.body)(main_window);
    }
    if (win32_host_window(main_window) != 0) {
        DestroyWindow(main_window);
    }
}

}  // namespace

void enter_test_folder(bool with_pictures) {
    if (!test_folder.path.empty()) {
        std::filesystem::remove_all(test_folder.path);
    }
    char name[] = "/tmp/tilvex_test_XXXXXX";
    if (mkdtemp(name) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    test_folder.path = name;
    if (with_pictures) {
        write_pictures(test_folder.path);
    }
    if (chdir(name) != 0) {
        std::perror("chdir");
        std::abort();
    }
}

namespace {
// WinMain with the body run when the message loop first waits; body_ran tells whether it got that far.
int run_program(const std::function<void(HWND)>& body, const std::function<void()>& setup, bool* body_ran) {
    static bool program_ran = false;
    if (program_ran) {
        ADD_FAILURE() << "the program already ran in this process: run it with run_tilvex or in_fresh_process";
        return -1;
    }
    program_ran = true;
    if (setup) {
        setup();
    }
    RunState run = {&body, false};
    headless_set_idle_hook(idle_hook, &run);
    char empty_command_line[] = "";
    const int result = WinMain(winbase_instance(), nullptr, empty_command_line, SW_SHOW);
    headless_set_idle_hook(nullptr, nullptr);
    *body_ran = run.body_done;
    return result;
}
}  // namespace

int run_tilvex_in_this_process(const std::function<void(HWND)>& body, const std::function<void()>& setup) {
    bool body_ran = false;
    return run_program(body, setup, &body_ran);
}

int run_tilvex(const std::function<void(HWND)>& body, const std::function<void()>& setup) {
    return run_in_fresh_process([&] {
        bool body_ran = false;
        const int result = run_program(body, setup, &body_ran);
        EXPECT_TRUE(body_ran) << "the program ended before its message loop waited: the body never ran";
        return result;
    });
}

void in_fresh_process(const std::function<void()>& run) {
    run_in_fresh_process([&] {
        run();
        return 0;
    });
}

void tick(HWND window, int count) {
    for (int i = 0; i < count; i++) {
        main_window_proc(window, WM_TIMER, TickTimerId, 0);
    }
}

void press(HWND window, int virtual_key) { main_window_proc(window, WM_KEYDOWN, static_cast<WPARAM>(virtual_key), 0); }

uint32_t pixel(HWND window, int x, int y) {
    int w = 0;
    int h = 0;
    const uint32_t* pixels = win32_window_pixels(window, &w, &h);
    if (pixels == nullptr || x < 0 || y < 0 || x >= w || y >= h) {
        return 0xdeadbeef;
    }
    return pixels[y * w + x] & 0xffffff;
}
