// The enemy's normal attack, herb, defence, attack magic and heal magic.
#pragma once

#include "action_view.h"

constexpr int EnemyHerbHeal = 50;
constexpr int EnemyHealMagicHeal = 100;
constexpr int EnemyMagicMarginBonus = 2;

// Result lines 1 and 2; each writes SceneAfterEnemyAction on Z.
void show_enemy_attack_result(int hero_defence, int enemy_attack, int last_roll, int hero_guard, int text_colour,
                              SceneCode* scene, const int* key_hold);
void show_enemy_herb_result(const int* enemy_hp, int enemy_max_hp, int text_colour, SceneCode* scene,
                            const int* key_hold);
void show_enemy_attack_magic_result(int hero_defence, int enemy_attack, int last_roll, int text_colour,
                                    SceneCode* scene, const int* key_hold);
void show_enemy_heal_magic_result(const int* enemy_hp, int enemy_max_hp, int text_colour, SceneCode* scene,
                                  const int* key_hold);

void scene_enemy_attack(const ActionView& view, SceneCode* scene, int* hero_hp, int* last_roll);
void scene_enemy_attack_result(const ActionView& view, SceneCode* scene);
void scene_enemy_herb(const ActionView& view, SceneCode* scene, int* enemy_hp);
void scene_enemy_herb_result(const ActionView& view, SceneCode* scene);
void scene_enemy_defend(const ActionView& view, SceneCode* scene, int* enemy_guard);
void scene_enemy_attack_magic(const ActionView& view, SceneCode* scene, int* hero_hp, int* last_roll);
void scene_enemy_attack_magic_result(const ActionView& view, SceneCode* scene);
void scene_enemy_heal_magic(const ActionView& view, SceneCode* scene, int* enemy_hp);
void scene_enemy_heal_magic_result(const ActionView& view, SceneCode* scene);
