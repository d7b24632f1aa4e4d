// What the frame loop hands to the scene handlers. The handler table unpacks it and passes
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

// Fills a table indexed by scene code; null where a code has no handler (the frame stays black).
void fill_scene_handlers(SceneHandler table[SceneCodeLimit]);
// The hero's commands and actions, the enemy's choice and actions, spells and status effects: their
// handlers, added to the table by fill_scene_handlers.
void add_action_scene_handlers(SceneHandler table[SceneCodeLimit]);
