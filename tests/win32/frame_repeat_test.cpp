// Ticks drawn the puzzle's way are for the most part the tick before again: whatever a tick draws, however
// it differs from the one before and whatever happens between, the window shows just what drawing every
// step as it comes shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "host_headless.h"
#include "win32.h"
#include "win32_testing.h"

namespace {

constexpr int Width = 720;
constexpr int Height = 480;

std::function<void()> on_tick;

LRESULT CALLBACK tick_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && on_tick) on_tick();
    return DefWindowProcA(window, message, wParam, lParam);
}

// What one tick draws; each case changes one thing.
struct Look {
    int block_x = 40;
    bool spare_block = false;      // another picture in the block's place
    bool background = true;        // the whole background copied first
    bool extra = false;            // one copy more at the end
    bool fewer = false;            // the cursor left out
    bool read_back = false;        // the back buffer's pixels looked at before the hand-over
    bool written_back = false;     // a pixel of the back buffer written through them
    bool other_operation = false;  // the cursor's first half ANDed rather than ORed
    bool delete_block = false;     // the block's picture deleted once copied
};

// Between two ticks.
enum class Between { Nothing, BlockRedrawn, SpareReplaced, WindowDrawnOn, CopiedOut };

class FrameRepeatTest : public ::testing::Test {
  protected:
    void SetUp() override { start(); }
    void TearDown() override {
        on_tick = nullptr;
        win32_reset();
    }

    void start() {
        win32_reset();
        headless_reset();
        headless_set_borders(0, 0, 0, 0);
        window = win32_test_window("Repeat", tick_proc, nullptr, Width, Height);
        ShowWindow(window, SW_SHOW);
        window_dc = GetDC(window);
        back = CreateCompatibleDC(window_dc);
        SelectObject(back, CreateCompatibleBitmap(window_dc, Width, Height));
        images = CreateCompatibleDC(window_dc);
        background = picture(Width, Height, [](int x, int y) { return uint32_t(x * 3 + y * 5) & 0x00ffffff; });
        block = picture(32, 32, [](int x, int y) { return x < 16 ? 0x00c02020u : uint32_t(y * 8) << 8; });
        spare = picture(32, 32, [](int, int) { return 0x002040c0u; });
        cursor = picture(144, 40, [](int x, int y) {
            const bool frame = (x % 72) < 4 || (x % 72) >= 68 || y < 4 || y >= 36;
            return frame ? 0x00f0e000u : (x < 72 ? 0x00ffffffu : 0u);
        });
        host = win32_host_window(window);
    }

    HBITMAP picture(int width, int height, uint32_t (*colour)(int x, int y)) {
        HBITMAP bitmap = CreateCompatibleBitmap(window_dc, width, height);
        HGDIOBJ previous = SelectObject(images, bitmap);
        auto* pixels = const_cast<uint32_t*>(win32_dc_pixels(images, nullptr, nullptr, nullptr));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * width + x] = colour(x, y);
        SelectObject(images, previous);
        return bitmap;
    }

    void copy(HBITMAP from, int x, int y, int w, int h, int sx, DWORD operation) {
        SelectObject(images, from);
        BitBlt(back, x, y, w, h, images, sx, 0, operation);
    }

    void draw(const Look& look) {
        if (look.background) copy(background, 0, 0, Width, Height, 0, SRCCOPY);
        copy(look.spare_block ? spare : block, look.block_x, 40, 32, 32, 0, SRCCOPY);
        BitBlt(back, 100, 100, 32, 32, nullptr, 0, 0, WHITENESS);
        if (!look.fewer) {
            copy(cursor, 200, 60, 72, 40, 72, look.other_operation ? SRCAND : SRCPAINT);
            copy(cursor, 200, 60, 72, 40, 0, SRCAND);
        }
        if (look.delete_block) DeleteObject(block);
        if (look.extra) copy(block, 300, 300, 32, 32, 0, SRCCOPY);
        if (look.read_back) win32_dc_pixels(back, nullptr, nullptr, nullptr);
        if (look.written_back) const_cast<uint32_t*>(win32_dc_pixels(back, nullptr, nullptr, nullptr))[5] = 0x00123456;
        BitBlt(window_dc, 0, 0, Width, Height, back, 0, 0, SRCCOPY);
        PatBlt(back, 0, 0, Width, Height, WHITENESS);
    }

    void between(Between what) {
        switch (what) {
            case Between::Nothing:
                break;
            case Between::BlockRedrawn: {
                HGDIOBJ previous = SelectObject(images, block);
                PatBlt(images, 0, 0, 8, 8, BLACKNESS);
                SelectObject(images, previous);
                break;
            }
            case Between::SpareReplaced:
                DeleteObject(spare);
                spare = picture(32, 32, [](int, int) { return 0x0030a030u; });
                break;
            case Between::WindowDrawnOn:
                PatBlt(window_dc, 0, 0, 10, 10, BLACKNESS);
                break;
            case Between::CopiedOut: {
                // The back buffer read as a source by another copy.
                HGDIOBJ previous = SelectObject(images, spare);
                BitBlt(images, 0, 0, 32, 32, back, 40, 40, SRCCOPY);
                SelectObject(images, previous);
                break;
            }
        }
    }

    // The window's frame after each tick: three ticks of the first look, what happens between, then the
    // second look twice. step_by_step: each tick drawn into a new back buffer, which has no steps to repeat.
    std::vector<std::vector<uint32_t>> run(const Look& first, Between what, const Look& second, bool step_by_step) {
        start();
        std::vector<std::vector<uint32_t>> frames;
        const Look* looks[] = {&first, &first, &first, &second, &second};
        for (int tick = 0; tick < 5; ++tick) {
            if (tick == 3) between(what);
            if (step_by_step) {
                HBITMAP fresh = CreateCompatibleBitmap(window_dc, Width, Height);
                DeleteObject(SelectObject(back, fresh));
                PatBlt(back, 0, 0, Width, Height, WHITENESS);  // as the tick before left it
            }
            on_tick = [&, tick] { draw(*looks[tick]); };
            MSG message{window, WM_TIMER, 1, 0, 0, {0, 0}};
            DispatchMessageA(&message);
            int w = 0, h = 0;
            const uint32_t* frame = headless_frame(host, &w, &h);
            frames.emplace_back(frame, frame + size_t(w) * h);
        }
        return frames;
    }

    HWND window = nullptr;
    HDC window_dc = nullptr, back = nullptr, images = nullptr;
    HBITMAP background = nullptr, block = nullptr, spare = nullptr, cursor = nullptr;
    int host = 0;
};

TEST_F(FrameRepeatTest, EveryTickShowsWhatItsStepsDrawWhateverTheTickBefore) {
    const Look still;
    auto changed = [](auto change) {
        Look look;
        change(look);
        return look;
    };
    struct Case {
        const char* what;
        Look first;
        Between between;
        Look second;
    } cases[] = {
        {"the same tick", still, Between::Nothing, still},
        {"a picture moved", still, Between::Nothing, changed([](Look& l) { l.block_x = 41; })},
        {"another picture", still, Between::Nothing, changed([](Look& l) { l.spare_block = true; })},
        {"another operation", still, Between::Nothing, changed([](Look& l) { l.other_operation = true; })},
        {"a copy more", still, Between::Nothing, changed([](Look& l) { l.extra = true; })},
        {"copies fewer", still, Between::Nothing, changed([](Look& l) { l.fewer = true; })},
        {"a copy fewer after a copy more", changed([](Look& l) { l.extra = true; }), Between::Nothing, still},
        {"no whole background", still, Between::Nothing, changed([](Look& l) { l.background = false; })},
        {"the back buffer read before the hand-over", still, Between::Nothing,
         changed([](Look& l) { l.read_back = true; })},
        {"a picture deleted once copied", still, Between::Nothing, changed([](Look& l) { l.delete_block = true; })},
        {"a picture deleted once copied, then a copy more", still, Between::Nothing,
         changed([](Look& l) { l.delete_block = l.extra = true; })},
        {"a pixel of the back buffer written before the hand-over", still, Between::Nothing,
         changed([](Look& l) { l.written_back = true; })},
        {"a picture drawn on between", still, Between::BlockRedrawn, still},
        {"a picture replaced by a new one between", changed([](Look& l) { l.spare_block = true; }),
         Between::SpareReplaced, changed([](Look& l) { l.spare_block = true; })},
        {"the window drawn on between", still, Between::WindowDrawnOn, still},
        {"the back buffer copied from between", still, Between::CopiedOut,
         changed([](Look& l) { l.spare_block = true; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto expected = run(c.first, c.between, c.second, true);
        const auto shown = run(c.first, c.between, c.second, false);
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t tick = 0; tick < shown.size(); ++tick) {
            EXPECT_EQ(shown[tick], expected[tick]) << "tick " << tick;
        }
        EXPECT_NE(expected[4], std::vector<uint32_t>(expected[4].size(), 0x00ffffffu));
    }
}

TEST_F(FrameRepeatTest, ARepeatedTickIsPresentedAsUnchangedAndStillCounts) {
    const Look still;
    run(still, Between::Nothing, still, false);
    // The window's steps are known from the second hand-over on; the three after it repeat them.
    EXPECT_EQ(headless_unchanged_presents(host), 3);
    EXPECT_EQ(headless_frames_presented(host), 5);  // one per tick
    Look moved;
    moved.block_x = 41;
    run(still, Between::Nothing, moved, false);
    EXPECT_EQ(headless_unchanged_presents(host), 2);  // the third tick, and the fifth repeating the fourth
}

}  // namespace
