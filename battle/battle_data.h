// The battle data: the enemy table, the hero's roll, the stored roll, the damage formula, and the two
// scenes that set the data up (a new battle, a new game).
#pragma once

#include "battle_types.h"
#include "scene_context.h"

// The enemy pictures, in enemy_table row order.
extern const char* const enemy_picture_paths[EnemyCount];

// Writes the seven rows' names and values; leaves the picture handles alone (they are loaded later).
void fill_enemy_table(EnemySpec enemy_table[EnemyCount]);

// Five draws of crt_rand, in this order: max HP, max MP, attack, magic, defence.
void roll_hero_stats(int* max_hp, int* max_mp, int* attack, int* magic, int* defence);

// A stored roll: one draw, reduced by the modulus and kept in last_roll for the scenes that follow.
constexpr int StoredRollModulus = 10000;
void store_roll(int* last_roll, int modulus = StoredRollModulus);
// A one-frame scene that stores a roll for the scene after it to read, then shows the battle as it stands.
void scene_store_roll(const SceneContext& context, SceneCode next_scene);

// The damage of one hit: margin (1 or more) and the stored roll decide it; a roll divisible by 7 is a
// critical hit and doubles it. defender_guard is the defender's guard flag where the action honours the
// guard, 0 where it does not; the damage is divided by defender_guard + 1.
int battle_damage(int margin, int roll, int defender_guard);

// A heal adds its amount but never lifts the HP above the maximum; HP at or below 0 heals all the same.
int healed_hp(int hp, int amount, int max_hp);

// The special gauge fills by one per hero turn start up to this; the special move needs it full.
constexpr int SpecialGaugeFull = 30;

// SceneBattleSetup: one frame, only the battle background; loads enemy row enemy_index and the hero's
// base values into the battle, clears gauge, guards and statuses, and leads to the encounter.
void scene_battle_setup(const SceneContext& context);

// SceneReset: one frame, draws nothing; back to the first enemy with a new hero, then the title. The
// other battle values stay: the next battle's set-up writes them before anything reads them.
void scene_reset(const SceneContext& context);
