// The scenes that frame a battle's turns: the encounter, the turn banners and starts, the judgements
// after each side's action, victory and defeat.
#pragma once

#include "battle_types.h"

// What every battle frame reads to draw its status display.
struct BattleView {
    const HeroStats* hero;
    const EnemySpec* enemy_table;  // EnemyCount rows
    const GameImages* images;
    int text_colour;
};

void scene_encounter(SceneCode* scene, const int key_hold[KeyCount], const BattleState& battle, const BattleView& view);
void scene_hero_turn_banner(SceneCode* scene, const int key_hold[KeyCount], const BattleState& battle,
                            const BattleView& view);
// Picks the hero's next scene by his status, draws the status display, then raises the gauge (up to
// 30) and drops the hero's guard.
void scene_hero_turn_start(SceneCode* scene, int* special_gauge, int* hero_guard, const BattleState& battle,
                           const BattleView& view);
void scene_after_hero_action(SceneCode* scene, const BattleState& battle, const BattleView& view);
void scene_enemy_turn_banner(SceneCode* scene, const int key_hold[KeyCount], const BattleState& battle,
                             const BattleView& view);
// Picks the enemy's next scene by its status, draws the status display, then drops the enemy's guard.
void scene_enemy_turn_start(SceneCode* scene, int* enemy_guard, const BattleState& battle, const BattleView& view);
void scene_after_enemy_action(SceneCode* scene, const BattleState& battle, const BattleView& view);
void scene_victory(SceneCode* scene, int* enemy_index, const int key_hold[KeyCount], const BattleState& battle,
                   const BattleView& view);
void scene_defeat(SceneCode* scene, const int key_hold[KeyCount], const BattleState& battle, const BattleView& view);
