// The 640x480 5-6-5 screen: colours, draw bright, the draw target, clearing and presenting.
#include <cstring>

#include "kit_internal.h"

alignas(64) uint16_t kit_back_buffer[KitScreenPixels];
alignas(64) uint16_t kit_front_buffer[KitScreenPixels];

namespace {

uint8_t bright_red[32], bright_green[64], bright_blue[32];

int clamp_channel(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

void fill_bright_tables() {
    for (int i = 0; i < 32; ++i) {
        bright_red[i] = static_cast<uint8_t>(i * kit.bright_r / 255);
        bright_blue[i] = static_cast<uint8_t>(i * kit.bright_b / 255);
    }
    for (int i = 0; i < 64; ++i) bright_green[i] = static_cast<uint8_t>(i * kit.bright_g / 255);
}

}  // namespace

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
    if (target == KitDrawTargetBack) {
        kit.target = kit_back_buffer;
    } else if (target == KitDrawTargetFront) {
        kit.target = kit_front_buffer;
    } else {
        kit_log("draw target %d is neither the back (-2) nor the front (-4) screen", target);
        return -1;
    }
    return 0;
}

int kit_clear_draw_target() {
    if (!kit.initialised) return -1;
    std::memset(kit.target, 0, sizeof kit_back_buffer);
    return 0;
}

int kit_present_frame() {
    if (!kit.initialised) return -1;
    host_window_present(kit.window, kit_back_buffer, KitScreenWidth * 2, KitScreenWidth, KitScreenHeight,
                        HostPixelsRgb565, 1);
    // The front buffer is what the window shows: repaints and front-buffer drawing start from it.
    std::memcpy(kit_front_buffer, kit_back_buffer, sizeof kit_front_buffer);
    ++kit.frames_presented;
    if (kit_recording) kit_record_after_present();
    return 0;
}
