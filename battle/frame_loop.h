// The frame loop: one pass per frame until Esc, a closed window or a failed clear.
#pragma once

#include "scene_context.h"

// The scene held at the head of a frame alone picks that frame's handler; a code without one draws
// nothing. key_hold is the loop's own (context.key_hold reads the same counters).
void run_frame_loop(const SceneContext& context, int key_hold[KeyCount]);
