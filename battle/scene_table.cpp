#include "scene_context.h"

void fill_scene_handlers(SceneHandler table[SceneCodeLimit]) {
    for (int code = 0; code < SceneCodeLimit; ++code) table[code] = nullptr;
    add_action_scene_handlers(table);
}
