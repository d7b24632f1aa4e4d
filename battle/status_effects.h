// Poison, paralysis and sleep at the start of their bearer's turn: a one-frame roll scene, then a
// message scene that may cure the status and either lets the bearer act or takes its turn away.
#pragma once

#include "action_view.h"

// Message operations, called once per frame by their message scene with the stored roll.
void show_hero_poison_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* hero_status, const int* key_hold);
void show_hero_paralysis_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* hero_status,
                              const int* key_hold);
void show_hero_sleep_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* hero_status, const int* key_hold);
void show_enemy_poison_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* enemy_status,
                            const int* key_hold);
void show_enemy_paralysis_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* enemy_status,
                               const int* key_hold);
void show_enemy_sleep_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* enemy_status,
                           const int* key_hold);

// Roll scenes, one frame each.
void scene_hero_poison_tick(const ActionView& view, SceneCode* scene, int* hero_hp, int* last_roll);
void scene_enemy_poison_tick(const ActionView& view, SceneCode* scene, int* enemy_hp, int* last_roll);
// Paralysis and sleep of either side are scene_store_roll leading to their message scene.

// Message scenes.
void scene_hero_poison_message(const ActionView& view, SceneCode* scene, StatusEffect* hero_status);
void scene_hero_paralysis_message(const ActionView& view, SceneCode* scene, StatusEffect* hero_status);
void scene_hero_sleep_message(const ActionView& view, SceneCode* scene, StatusEffect* hero_status);
void scene_enemy_poison_message(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status);
void scene_enemy_paralysis_message(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status);
void scene_enemy_sleep_message(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status);
