/*
 * Runs the real WinMain under a test's control and supplies what it needs: a clock that stands
 * where the test puts it and a folder of plain-coloured pictures. The headless host calls
 * idle_hook when the message loop waits; the first call runs the test's body, and the window is
 * then closed so that WinMain can return. The body drives the program through tick() and press(),
 * which call the window procedure directly. A process may run the program once, so repeated runs
 * each take a child process.
 */
#include "puzzle_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "bmp_files.h"
#include "files.h"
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

// The digit sets the green byte: 0 gives 0xc80a32 and 9 gives 0xc8be32. A digit above 12 would
// carry into the red byte.
uint32_t digit_colour(int digit) { return 0xc80032u | (static_cast<uint32_t>(10 + 20 * digit) << 8); }

namespace {

struct Picture {
    int width;
    int height;
    Pixels pixels;

    Picture(int w, int h, uint32_t colour) : width(w), height(h), pixels(solid(w, h, colour)) {}
    // Does not clip: the rectangle must lie inside the picture, as pixels is one row-major array.
    void fill(int x, int y, int w, int h, uint32_t colour) {
        for (int row = y; row < y + h; row++) {
            for (int column = x; column < x + w; column++) {
                pixels[static_cast<size_t>(row * width + column)] = colour;
            }
        }
    }
};

void write_bmp(const std::filesystem::path& path, const Picture& picture) {
    write_file(path, make_bmp(picture.width, picture.height, picture.pixels));
}

// Left half: the picture on white; right half: the same on black. The picture is a ring.
Picture two_pass_picture(int width, int height, uint32_t colour) {
    // For the cursor, 72 by 40, this makes a 144 by 40 picture whose halves each keep a 4-pixel
    // border round a clear 64 by 32 inside.
    Picture picture(2 * width, height, colour);
    picture.fill(RingWidth, RingWidth, width - 2 * RingWidth, height - 2 * RingWidth, White);
    picture.fill(width + RingWidth, RingWidth, width - 2 * RingWidth, height - 2 * RingWidth, Black);
    return picture;
}

void write_pictures(const std::filesystem::path& folder) {
    const std::filesystem::path images = folder / "Images";
    std::filesystem::create_directories(images);
    write_bmp(images / "title.bmp", Picture(720, 480, TitleColour));
    write_bmp(images / "explanation.bmp", Picture(720, 480, ExplanationColour));
    write_bmp(images / "explanationVS.bmp", Picture(720, 480, ExplanationVsColour));
    write_bmp(images / "background_.bmp", Picture(720, 480, BackgroundColour));
    write_bmp(images / "frame_.bmp", Picture(720, 49, FrameColour));
    write_bmp(images / "cursor.bmp", two_pass_picture(72, 40, CursorColour));
    write_bmp(images / "Wexlin.bmp", two_pass_picture(64, 48, IndicatorColour));
    // Same order as block_colours, since one index picks both.
    const char* block_files[6] = {"Block_Grey.bmp",   "Block_Blue.bmp", "Block_Green.bmp",
                                  "Block_Purple.bmp", "Block_Red.bmp",  "Block_Yellow.bmp"};
    for (int colour = 0; colour < 6; colour++) {
        write_bmp(images / block_files[colour], Picture(32, 32, block_colours[colour]));
    }
    write_bmp(images / "block_GO.bmp", Picture(32, 32, DeadColour));
    Picture digits(200, 30, Black);
    for (int slot = 0; slot < 10; slot++) {
        // Slots run from 1 to 9 and then 0: slot 0 shows digit 1 and slot 9 digit 0. Each is 20
        // wide, with its last 2 columns left black.
        digits.fill(20 * slot, 0, 18, 30, digit_colour((slot + 1) % 10));
    }
    write_bmp(images / "number.bmp", digits);
    // Dark left half, white right half: ANDed over the play screen.
    Picture game_over(128, 64, White);
    game_over.fill(0, 0, 64, 64, Black);
    write_bmp(images / "GameOver.bmp", game_over);
}

std::optional<FreshWorkingFolder> test_folder;

struct RunState {
    const std::function<void(HWND)>* body;
    bool body_done;
};

void idle_hook(void* context) {
    RunState& run = *static_cast<RunState*>(context);
    if (!run.body_done) {
        // Set before the call, so that a wait inside the body does not start it a second time.
        run.body_done = true;
        (*run.body)(main_window);
    }
    if (win32_host_window(main_window) != 0) {
        DestroyWindow(main_window);
    }
}

}  // namespace

void enter_test_folder(bool with_pictures) {
    test_folder.reset();
    test_folder.emplace("tilvex_test");
    if (with_pictures) {
        write_pictures(test_folder->path());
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
    // Calling an empty std::function throws, and the default setup is empty.
    if (setup) {
        setup();
    }
    RunState run = {&body, false};
    headless_set_idle_hook(idle_hook, &run);
    char empty_command_line[] = "";
    const int result = WinMain(winbase_instance(), nullptr, empty_command_line, SW_SHOW);
    // run lives in this stack frame, so the hook that points to it must be gone before returning.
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
        // Checked in the child, where body_ran was set; the test process has no view of it.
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

// The key has been handled when this returns, so the caller can read the game's values at once. No
// key-up follows.
void press(HWND window, int virtual_key) { main_window_proc(window, WM_KEYDOWN, static_cast<WPARAM>(virtual_key), 0); }

uint32_t pixel(HWND window, int x, int y) {
    int w = 0;
    int h = 0;
    const uint32_t* pixels = win32_window_pixels(window, &w, &h);
    // The error value has a non-zero top byte, so it cannot equal a real pixel, whose top byte is
    // masked off below.
    if (pixels == nullptr || x < 0 || y < 0 || x >= w || y >= h) {
        return 0xdeadbeef;
    }
    return pixels[y * w + x] & 0xffffff;
}
