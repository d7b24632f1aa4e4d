// The hero's normal attack, defence, herb, attack magic and heal magic.
#pragma once

#include "scene_context.h"

constexpr int HerbHeal = 50;
constexpr int HealMagicHeal = 100;
constexpr int HealMagicCost = 1;
constexpr int AttackMagicCost = 3;

// Result lines; each writes SceneAfterHeroAction on Z, or SceneCommandMenu after a cast that lacked MP.
void show_hero_attack_result(int enemy_defence, int hero_attack, int enemy_guard, int last_roll, int text_colour,
                             const int key_hold[KeyCount], SceneCode* scene);
void show_hero_attack_magic_result(int had_mp, int enemy_defence, int hero_attack, int last_roll, int text_colour,
                                   const int key_hold[KeyCount], SceneCode* scene);
void show_hero_heal_magic_result(int had_mp, int hero_hp, int hero_max_hp, int text_colour,
                                 const int key_hold[KeyCount], SceneCode* scene);

void scene_hero_attack(const SceneContext& context);
void scene_hero_attack_result(const SceneContext& context);
void scene_hero_defend(const SceneContext& context);
void scene_hero_herb(const SceneContext& context);
void scene_hero_herb_result(const SceneContext& context);
// The casts keep their MP verdict in the battle's cast_had_mp for the result scene of later frames.
void scene_attack_magic(const SceneContext& context);
void scene_attack_magic_result(const SceneContext& context);
void scene_heal_magic(const SceneContext& context);
void scene_heal_magic_result(const SceneContext& context);
