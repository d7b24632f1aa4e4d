// A frame that repeats the one shown is presented again without being drawn: whatever a frame draws and
// however it differs from the frame before, the window shows just what drawing it step by step shows.
#include <functional>
#include <vector>

#include "files.h"
#include "host_headless.h"
#include "kit.h"
#include "kit_fixture.h"
#include "kit_record.h"
#include "pictures.h"

namespace {

using Frame = std::function<void()>;

class FrameTest : public StartedKitTest {
  protected:
    void SetUp() override {
        StartedKitTest::SetUp();
        write_file(folder / "image/red.btr", make_bgra(8, 8, solid(8, 8, 0xffff0000)));
        Pixels sprite(16 * 16, 0xff000000);  // a square on transparent black
        for (int y = 4; y < 12; ++y)
            for (int x = 4; x < 12; ++x) sprite[size_t(y) * 16 + x] = 0xff20c040;
        write_file(folder / "image/sprite.btr", make_bgra(16, 16, sprite));
        write_file(folder / "image/blue.btr", make_bgra(8, 8, solid(8, 8, 0xff0000ff)));
        write_file(folder / "image/glass.btr", make_bgra(8, 8, solid(8, 8, 0x80ffffff)));
        red = load("image\\red.btr");
        glass = load("image\\glass.btr");
        sprite_handle = load("image\\sprite.btr");
        ASSERT_GE(red, 0);
        ASSERT_GE(sprite_handle, 0);
    }

    // The window's picture after a presents, then b.
    std::vector<uint32_t> shown_after(const Frame& a, const Frame& b, bool step_by_step) {
        // Writing to the back screen directly leaves nothing to repeat: every step is drawn as it comes.
        const auto draw = [&](const Frame& frame) {
            if (step_by_step) kit_record_back_buffer();
            frame();
            if (step_by_step) kit_record_back_buffer();
            kit_present_frame();
        };
        draw([] { kit_clear_draw_target(); });
        draw(a);
        draw(b);
        int w = 0, h = 0;
        const uint32_t* frame = headless_frame(kit_record_window(), &w, &h);
        return std::vector<uint32_t>(frame, frame + size_t(w) * h);
    }

    int red = -1;
    int sprite_handle = -1;
    int glass = -1;  // half-transparent white: drawn twice, it shows
};

int lit(const std::vector<uint32_t>& frame) {
    int count = 0;
    for (uint32_t pixel : frame) count += pixel != 0;
    return count;
}

// The steps of a frame, each of which a case changes alone.
struct Look {
    int picture_x = 10, picture_y = 10;
    int text_y = 20;
    int hp = 12;
    int text_colour = 0xffff;
    int bright_red = 255;  // for the first picture only
    int transparent = 1;   // of the sprite whose black border lies over the first picture
    bool cleared = true;
    bool front_between = false;  // a picture drawn on the front screen after the first
    bool extra = false;          // one step more at the end
    bool first_only = false;     // the clear and the first picture alone
};

TEST_F(FrameTest, EveryFrameShowsWhatItsStepsDrawWhateverTheFrameBefore) {
    const int red_handle = red, sprite = sprite_handle, glass_handle = glass;
    const auto frame_of = [=](Look look) -> Frame {
        return [=] {
            if (look.cleared) kit_clear_draw_target();
            kit_set_draw_bright(look.bright_red, 255, 255);
            kit_draw_image(look.picture_x, look.picture_y, red_handle, 1);
            kit_set_draw_bright(255, 255, 255);
            if (look.first_only) return;
            if (look.front_between) {
                kit_set_draw_target(KitDrawTargetFront);
                kit_draw_image(60, 60, red_handle, 1);
                kit_set_draw_target(KitDrawTargetBack);
            }
            kit_draw_formatted_text(40, look.text_y, look.text_colour, "HP %d", look.hp);
            kit_draw_image(14, 14, sprite, look.transparent);
            kit_draw_image(12, 12, glass_handle, 1);
            if (look.extra) kit_draw_image(50, 50, sprite, 1);
        };
    };
    const Look still;
    auto changed = [&](auto change) {
        Look look;
        change(look);
        return frame_of(look);
    };
    struct Case {
        const char* what;
        Frame before;
        Frame frame;
    } cases[] = {
        {"the same frame", frame_of(still), frame_of(still)},
        {"a picture moved across", frame_of(still), changed([](Look& l) { l.picture_x = 11; })},
        {"a picture moved down", frame_of(still), changed([](Look& l) { l.picture_y = 11; })},
        {"a text moved down", frame_of(still), changed([](Look& l) { l.text_y = 21; })},
        {"a text changed", frame_of(still), changed([](Look& l) { l.hp = 11; })},
        {"a text of another colour", frame_of(still), changed([](Look& l) { l.text_colour = 0x07e0; })},
        {"a picture at another draw bright", frame_of(still), changed([](Look& l) { l.bright_red = 128; })},
        {"a step alike at a draw bright other than the one of the step that differs",
         changed([](Look& l) { l.bright_red = 128; }), changed([](Look& l) { l.bright_red = 128, l.hp = 13; })},
        {"a picture drawn without transparency", frame_of(still), changed([](Look& l) { l.transparent = 0; })},
        {"the front screen drawn on between", frame_of(still), changed([](Look& l) { l.front_between = true; })},
        {"the steps listed before a draw on the front screen, alone", changed([](Look& l) { l.front_between = true; }),
         changed([](Look& l) { l.first_only = true; })},
        {"a step fewer", changed([](Look& l) { l.extra = true; }), frame_of(still)},
        {"a step more", frame_of(still), changed([](Look& l) { l.extra = true; })},
        // Without a clear a frame lands on the one before; a half-transparent picture shows each time.
        {"no clear", frame_of(still), changed([](Look& l) { l.cleared = false; })},
        {"no clear, twice alike", changed([](Look& l) { l.cleared = false; }),
         changed([](Look& l) { l.cleared = false; })},
        {"a picture loaded and drawn, then another",
         [] {
             kit_clear_draw_target();
             kit_load_and_draw_image(0, 0, "image\\blue.btr", 1);
         },
         [] {
             kit_clear_draw_target();
             kit_load_and_draw_image(0, 0, "image\\blue.btr", 1);
             kit_load_and_draw_image(4, 4, "image\\red.btr", 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> expected = shown_after(c.before, c.frame, true);
        EXPECT_GE(lit(expected), 64);  // the first picture at least
        EXPECT_EQ(shown_after(c.before, c.frame, false), expected);
    }
    // Each case shows something of its own.
    EXPECT_NE(shown_after(frame_of(still), changed([](Look& l) { l.hp = 11; }), true),
              shown_after(frame_of(still), frame_of(still), true));
}

TEST_F(FrameTest, AStillFrameIsPresentedAgainEveryTimeWithoutBeingDrawn) {
    const int window = kit_record_window();
    const int red_handle = red;
    const auto still = [=](int x) {
        kit_clear_draw_target();
        kit_draw_image(x, 10, red_handle, 1);
        kit_present_frame();
    };
    still(10);
    const int presents = headless_frames_presented(window), waits = headless_vblank_waits(window);
    still(10);
    still(10);
    EXPECT_EQ(headless_unchanged_presents(window), 2);
    // Each is still a frame, paced as any other.
    EXPECT_EQ(headless_frames_presented(window), presents + 2);
    EXPECT_EQ(headless_vblank_waits(window), waits + 2);
    still(11);
    EXPECT_EQ(headless_unchanged_presents(window), 2);
    EXPECT_EQ(headless_frame(window, nullptr, nullptr)[10 * KitScreenWidth + 18], 0xff0000u);
    EXPECT_EQ(kit_record_count(), 1);  // the records are those of the frame last presented
}

// A picture freed while its step waits is drawn first.
TEST_F(FrameTest, APictureFreedInAFrameThatRepeatsSoFarIsStillShown) {
    const int window = kit_record_window();
    const int blue = load("image\\blue.btr");
    ASSERT_GE(blue, 0);
    for (int frame = 0; frame < 2; ++frame) {
        kit_clear_draw_target();
        kit_draw_image(0, 0, blue, 1);
        if (frame == 1) {
            kit_free_image(blue);
            kit_draw_image(20, 0, red, 1);
        }
        kit_present_frame();
    }
    const uint32_t* shown = headless_frame(window, nullptr, nullptr);
    EXPECT_EQ(shown[0], 0x0000ffu);
    EXPECT_EQ(shown[20], 0xff0000u);
}

}  // namespace
