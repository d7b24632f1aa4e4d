// What the frame loop hands to the scene handlers. The table (scene_table.cpp) unpacks it and passes
// each handler pointers to exactly the values that handler may change.
#pragma once

#include "battle_types.h"

struct SceneContext {
    SceneCode* scene;
    int* menu_cursor;
    const int* key_hold;  // KeyCount counters
    int text_colour;
    const GameImages* images;
    HeroStats* hero;
    const EnemySpec* enemy_table;  // EnemyCount rows
    BattleState* battle;
};

using SceneHandler = void (*)(const SceneContext& context);

// Indexed by scene code; null where a code has no handler (the frame stays black).
extern const SceneHandler scene_handlers[SceneCodeLimit];
