#include "scene_context.h"

void add_action_scene_handlers(SceneHandler table[SceneCodeLimit]) { (void)table; }
