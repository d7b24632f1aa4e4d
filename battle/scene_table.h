// The one table from scene code to handler. Each handler is named after its code (SceneHeroAttack:
// scene_hero_attack) and declared in the header of its part of the game.
#pragma once

#include "scene_context.h"

// The handler of a scene code; null for a code that has none (its frames stay black).
SceneHandler scene_handler(SceneCode code);
