// The enemy's weighted choice of its action.
#pragma once

#include "scene_context.h"

// One draw of the generator, looked up in the normal or the desperate table; writes the action's scene.
void choose_enemy_action(int enemy_hp, int hero_hp, SceneCode* scene);

void scene_enemy_decide(const SceneContext& context);
