// The hero's normal attack, defence, herb, attack magic and heal magic.
#pragma once

#include "action_view.h"

constexpr int HerbHeal = 50;
constexpr int HealMagicHeal = 100;
constexpr int HealMagicCost = 1;
constexpr int AttackMagicCost = 3;

// Result lines; each writes SceneAfterHeroAction on Z, or SceneCommandMenu after a cast that lacked MP.
void show_hero_attack_result(int enemy_defence, int hero_attack, int enemy_guard, int last_roll, int text_colour,
                             const int* key_hold, SceneCode* scene);
void show_hero_attack_magic_result(int had_mp, int enemy_defence, int hero_attack, int last_roll, int text_colour,
                                   const int* key_hold, SceneCode* scene);
void show_hero_heal_magic_result(int had_mp, int hero_hp, int hero_max_hp, int text_colour, const int* key_hold,
                                 SceneCode* scene);

void scene_hero_attack(const ActionView& view, SceneCode* scene, int* enemy_hp, int* last_roll);
void scene_hero_attack_result(const ActionView& view, SceneCode* scene);
void scene_hero_defend(const ActionView& view, SceneCode* scene, int* hero_guard);
void scene_hero_herb(const ActionView& view, SceneCode* scene, int* hero_hp);
void scene_hero_herb_result(const ActionView& view, SceneCode* scene);
// cast_had_mp keeps the MP verdict of the cast for the result scene of the following frames.
void scene_attack_magic(const ActionView& view, SceneCode* scene, int* enemy_hp, int* hero_mp, int* last_roll,
                        int* cast_had_mp);
void scene_attack_magic_result(const ActionView& view, SceneCode* scene);
void scene_heal_magic(const ActionView& view, SceneCode* scene, int* hero_hp, int* hero_mp, int* cast_had_mp);
void scene_heal_magic_result(const ActionView& view, SceneCode* scene);
