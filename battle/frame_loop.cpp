#include "frame_loop.h"

#include "key_input.h"
#include "kit.h"
#include "scene_table.h"

void run_frame_loop(const SceneContext& context, int key_hold[KeyCount]) {
    for (;;) {
        const SceneCode this_frame = *context.scene;
        if (kit_clear_draw_target() != 0) return;
        update_key_counters(key_hold);
        // Esc leaves before the handler runs, and the frame is not shown.
        if (key_hold[KeyEsc] != 0) return;
        const SceneHandler handler = scene_handler(this_frame);
        if (handler != nullptr) handler(context);
        // What the handler did stands; only the next scene is replaced.
        if (key_hold[KeyF4] == 1) *context.scene = SceneReset;
        kit_present_frame();
        if (kit_process_messages() != 0) return;
    }
}
