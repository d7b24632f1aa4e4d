// The status spells (poison, paralysis, sleep) and the strengthening spells (attack up, defence up) of
// both sides.
#pragma once

#include "action_view.h"

constexpr int PoisonMagicCost = 4;
constexpr int ParalysisMagicCost = 7;
constexpr int SleepMagicCost = 10;
constexpr int StrengtheningCost = 5;
constexpr int StrengtheningStep = 5;

// The one success roll of every status spell, the hero's and the enemy's alike.
bool status_spell_takes(int last_roll, int hero_magic, int enemy_resistance);

// Hero status spells' result lines; they may set enemy_status and write the successor on Z.
void show_hero_poison_magic_result(int had_mp, int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                   int text_colour, StatusEffect* enemy_status, SceneCode* scene);
void resolve_hero_paralysis_magic(int had_mp, int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                  int text_colour, StatusEffect* enemy_status, SceneCode* scene);
void resolve_hero_sleep_magic(int had_mp, int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                              int text_colour, StatusEffect* enemy_status, SceneCode* scene);
void show_hero_attack_up_result(int had_mp, const int* key_hold, int text_colour, SceneCode* scene);
void show_hero_defence_up_result(int had_mp, const int* key_hold, int text_colour, SceneCode* scene);

// Enemy status spells' result lines; they may set hero_status and write SceneAfterEnemyAction on Z.
void resolve_enemy_poison_magic(int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                int text_colour, StatusEffect* hero_status, SceneCode* scene);
void resolve_enemy_paralysis_magic(int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                   int text_colour, StatusEffect* hero_status, SceneCode* scene);
void resolve_enemy_sleep_magic(int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                               int text_colour, StatusEffect* hero_status, SceneCode* scene);
void show_enemy_attack_up_result(const int* key_hold, int text_colour, SceneCode* scene);
void show_enemy_defence_up_result(const int* key_hold, int text_colour, SceneCode* scene);

// Hero cast steps, one frame each; cast_had_mp keeps the MP verdict for the result screen.
void scene_poison_magic(const ActionView& view, SceneCode* scene, int* hero_mp, StatusEffect* enemy_status,
                        int* last_roll, int* cast_had_mp);
void scene_paralysis_magic(const ActionView& view, SceneCode* scene, int* hero_mp, int* last_roll, int* cast_had_mp);
void scene_sleep_magic(const ActionView& view, SceneCode* scene, int* hero_mp, int* last_roll, int* cast_had_mp);
void scene_attack_up(const ActionView& view, SceneCode* scene, int* hero_mp, int* hero_attack, int* cast_had_mp);
void scene_defence_up(const ActionView& view, SceneCode* scene, int* hero_mp, int* hero_defence, int* cast_had_mp);

// Hero result screens.
void scene_poison_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status);
void scene_paralysis_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status);
void scene_sleep_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status);
void scene_attack_up_result(const ActionView& view, SceneCode* scene);
void scene_defence_up_result(const ActionView& view, SceneCode* scene);

// Enemy cast steps and result screens.
// The enemy's status spells are scene_store_roll leading to their result scene.
void scene_enemy_attack_up(const ActionView& view, SceneCode* scene, int* enemy_attack);
void scene_enemy_defence_up(const ActionView& view, SceneCode* scene, int* enemy_defence);
void scene_enemy_poison_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* hero_status);
void scene_enemy_paralysis_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* hero_status);
void scene_enemy_sleep_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* hero_status);
void scene_enemy_attack_up_result(const ActionView& view, SceneCode* scene);
void scene_enemy_defence_up_result(const ActionView& view, SceneCode* scene);
