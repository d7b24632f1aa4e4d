// The 640x480 5-6-5 screen: colours, draw bright, the draw target, clearing and presenting.
#include <cstring>
#include <utility>

#include "kit_internal.h"

namespace {

// Two arrays rather than one of two, so that a write past either is caught where memory is checked.
alignas(64) uint16_t screen_one[KitScreenPixels];
alignas(64) uint16_t screen_two[KitScreenPixels];
constexpr size_t ScreenBytes = sizeof screen_one;
// After a present the window shows the back buffer's pixels; the front buffer gets its own copy of them
// only when it is read or either is written, since most frames start with a clear.
bool front_shares_back;

uint8_t bright_red[32], bright_green[64], bright_blue[32];

int clamp_channel(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

void fill_bright_tables() {
    for (int i = 0; i < 32; ++i) {
        bright_red[i] = static_cast<uint8_t>(i * kit.bright_r / 255);
        bright_blue[i] = static_cast<uint8_t>(i * kit.bright_b / 255);
    }
    for (int i = 0; i < 64; ++i) bright_green[i] = static_cast<uint8_t>(i * kit.bright_g / 255);
}

void settle_front() {
    if (!front_shares_back) return;
    std::memcpy(kit_front_buffer, kit_back_buffer, ScreenBytes);
    front_shares_back = false;
}

}  // namespace

uint16_t* kit_back_buffer = screen_one;
uint16_t* kit_front_buffer = screen_two;

void kit_screens_reset() {
    kit_frame_reset();
    std::memset(screen_one, 0, ScreenBytes);
    std::memset(screen_two, 0, ScreenBytes);
    front_shares_back = false;
    kit.draw_target = KitDrawTargetFront;
}

uint16_t* kit_target_for_writing(bool whole) {
    if (front_shares_back) {
        if (!whole) {
            settle_front();
        } else if (kit.draw_target == KitDrawTargetBack) {
            // The shown pixels become the front's without a copy; the old front is overwritten anyway.
            std::swap(kit_back_buffer, kit_front_buffer);
            front_shares_back = false;
        } else {
            front_shares_back = false;  // the front is overwritten; the back keeps its pixels
        }
    }
    return kit.draw_target == KitDrawTargetFront ? kit_front_buffer : kit_back_buffer;
}

const uint16_t* kit_screen_shown() { return front_shares_back ? kit_back_buffer : kit_front_buffer; }

const uint16_t* kit_front_settled() {
    kit_frame_not_whole();
    settle_front();
    return kit_front_buffer;
}

uint16_t kit_apply_bright(uint16_t colour) {
    return static_cast<uint16_t>((bright_red[colour >> 11] << 11) | (bright_green[(colour >> 5) & 63] << 5) |
                                 bright_blue[colour & 31]);
}

int kit_get_color(int red, int green, int blue) {
    return ((clamp_channel(red) >> 3) << 11) | ((clamp_channel(green) >> 2) << 5) | (clamp_channel(blue) >> 3);
}

int kit_set_draw_bright(int red, int green, int blue) {
    kit.bright_r = clamp_channel(red);
    kit.bright_g = clamp_channel(green);
    kit.bright_b = clamp_channel(blue);
    fill_bright_tables();
    return 0;
}

int kit_set_draw_target(int target) {
    if (target != KitDrawTargetBack && target != KitDrawTargetFront) {
        kit_log("draw target %d is neither the back (-2) nor the front (-4) screen", target);
        return -1;
    }
    kit.draw_target = target;
    return 0;
}

int kit_clear_draw_target() {
    if (!kit.initialised) return -1;
    kit_frame_clear();
    return 0;
}

int kit_present_frame() {
    if (!kit.initialised) return -1;
    if (kit_frame_repeats_shown()) {
        // Nothing was drawn since the last present: the back buffer still holds that frame.
        host_window_present_unchanged(kit.window, kit_back_buffer, KitScreenWidth * 2, KitScreenWidth, KitScreenHeight,
                                      HostPixelsRgb565, 1);
    } else {
        kit_frame_settle();
        host_window_present(kit.window, kit_back_buffer, KitScreenWidth * 2, KitScreenWidth, KitScreenHeight,
                            HostPixelsRgb565, 1);
    }
    kit_frame_presented();
    // The front buffer is what the window shows: repaints and front-buffer drawing start from it.
    front_shares_back = true;
    ++kit.frames_presented;
    if (kit_observer != nullptr) kit_observer->presented();
    return 0;
}
