// Shows "image\blue.png" at (50, 50), "image\probe.png" over it at (100, 100) with black transparent,
// and a Japanese text at (300, 200), until Esc or the window is closed.
#include "kit.h"
#include "resources.h"

extern const ProgramResource program_resources[] = {{0, nullptr, nullptr, 0}};
extern const int program_resource_count = 0;

int main() {
    if (ChangeWindowMode(1) != 0 || kit_set_window_title("キット検査") != 0 || kit_init() != 0) return 1;
    int blue = kit_load_image("image\\blue.png", 0);
    int probe = kit_load_image("image\\probe.png", 0);
    int white = kit_get_color(255, 255, 255);
    kit_set_draw_target(KitDrawTargetBack);
    char keys[256] = {};
    while (kit_process_messages() == 0) {
        kit_get_all_key_states(keys);
        if (keys[1]) break;
        kit_clear_draw_target();
        kit_draw_image(50, 50, blue, 1);
        kit_draw_image(100, 100, probe, 1);
        kit_draw_formatted_text(300, 200, white, "勇者のＨＰ　%d／%d", 25, 30);
        kit_present_frame();
    }
    kit_shutdown();
    return 0;
}
