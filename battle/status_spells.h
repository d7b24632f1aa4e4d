// The status spells (poison, paralysis, sleep) and the strengthening spells (attack up, defence up) of
// both sides.
#pragma once

#include "scene_context.h"

constexpr int PoisonMagicCost = 4;
constexpr int ParalysisMagicCost = 7;
constexpr int SleepMagicCost = 10;
constexpr int StrengtheningCost = 5;
constexpr int StrengtheningStep = 5;

// The one success roll of every status spell, the hero's and the enemy's alike.
bool status_spell_takes(int last_roll, int hero_magic, int enemy_resistance);

// The strengthening spells' result lines; each writes the successor on Z.
void show_hero_attack_up_result(int had_mp, int text_colour, const int key_hold[KeyCount], SceneCode* scene);
void show_hero_defence_up_result(int had_mp, int text_colour, const int key_hold[KeyCount], SceneCode* scene);

// Hero cast steps, one frame each; each keeps its MP verdict in the battle's cast_had_mp for the result
// screen of later frames.
void scene_poison_magic(const SceneContext& context);
void scene_paralysis_magic(const SceneContext& context);
void scene_sleep_magic(const SceneContext& context);
void scene_attack_up(const SceneContext& context);
void scene_defence_up(const SceneContext& context);

// Hero result screens.
void scene_poison_magic_result(const SceneContext& context);
void scene_paralysis_magic_result(const SceneContext& context);
void scene_sleep_magic_result(const SceneContext& context);
void scene_attack_up_result(const SceneContext& context);
void scene_defence_up_result(const SceneContext& context);

// Enemy cast steps: the status spells only store their roll.
void scene_enemy_poison_magic(const SceneContext& context);
void scene_enemy_paralysis_magic(const SceneContext& context);
void scene_enemy_sleep_magic(const SceneContext& context);
void scene_enemy_attack_up(const SceneContext& context);
void scene_enemy_defence_up(const SceneContext& context);

// Enemy result screens.
void scene_enemy_poison_magic_result(const SceneContext& context);
void scene_enemy_paralysis_magic_result(const SceneContext& context);
void scene_enemy_sleep_magic_result(const SceneContext& context);
void scene_enemy_attack_up_result(const SceneContext& context);
void scene_enemy_defence_up_result(const SceneContext& context);
