// The enemy's normal attack, herb, defence, attack magic and heal magic.
#pragma once

#include "scene_context.h"

constexpr int EnemyHerbHeal = 50;
constexpr int EnemyHealMagicHeal = 100;
constexpr int EnemyMagicMarginBonus = 2;

// Result lines 1 and 2; each writes SceneAfterEnemyAction on Z.
void show_enemy_attack_result(int hero_defence, int enemy_attack, int last_roll, int hero_guard, int text_colour,
                              const int key_hold[KeyCount], SceneCode* scene);
void show_enemy_herb_result(int enemy_hp, int enemy_max_hp, int text_colour, const int key_hold[KeyCount],
                            SceneCode* scene);
void show_enemy_attack_magic_result(int hero_defence, int enemy_attack, int last_roll, int text_colour,
                                    const int key_hold[KeyCount], SceneCode* scene);
void show_enemy_heal_magic_result(int enemy_hp, int enemy_max_hp, int text_colour, const int key_hold[KeyCount],
                                  SceneCode* scene);

void scene_enemy_attack(const SceneContext& context);
void scene_enemy_attack_result(const SceneContext& context);
void scene_enemy_herb(const SceneContext& context);
void scene_enemy_herb_result(const SceneContext& context);
// Passes on while Z is down at all, a press from an earlier scene included.
void scene_enemy_defend(const SceneContext& context);
void scene_enemy_attack_magic(const SceneContext& context);
void scene_enemy_attack_magic_result(const SceneContext& context);
void scene_enemy_heal_magic(const SceneContext& context);
void scene_enemy_heal_magic_result(const SceneContext& context);
