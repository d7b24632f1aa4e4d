// What every scene handler is given: the game's state, which WinMain owns for the whole run. All
// handlers share this one shape; the operations they call take pointers to exactly what they change.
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

// Draws the frame of its scene and may write the next scene; runs once per frame while the scene holds.
using SceneHandler = void (*)(const SceneContext& context);

// The enemy row of the running battle.
inline const EnemySpec& current_enemy(const SceneContext& context) {
    return context.enemy_table[context.battle->enemy_index];
}
