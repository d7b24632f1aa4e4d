// What every action scene reads: the keys, the running battle, and what its screen is drawn from. A
// handler changes nothing through it; whatever it may change is handed to it as a pointer beside it.
#pragma once

#include "battle_types.h"
#include "key_input.h"
#include "turn_cycle.h"

struct ActionView {
    const int* key_hold;  // KeyCount counters
    const BattleState* battle;
    BattleView screen;
};

inline const EnemySpec& current_enemy(const ActionView& view) {
    return view.screen.enemy_table[view.battle->enemy_index];
}

// The battle background, the first drawing of every battle frame.
void draw_action_background(const ActionView& view);
// The status display with the values as they stand now.
void draw_action_status(const ActionView& view);

// A one-frame scene that stores a roll for the scene after it to read, then shows the battle as it stands.
void scene_store_roll(const ActionView& view, SceneCode* scene, int* last_roll, SceneCode next_scene);
