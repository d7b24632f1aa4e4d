// Poison, paralysis and sleep at the start of their bearer's turn: a one-frame roll scene, then a
// message scene that may cure the status and either lets the bearer act or takes its turn away.
#pragma once

#include "scene_context.h"

// Roll scenes, one frame each; a poison tick also deals its damage.
void scene_hero_poison_tick(const SceneContext& context);
void scene_hero_paralysis_roll(const SceneContext& context);
void scene_hero_sleep_roll(const SceneContext& context);
void scene_enemy_poison_tick(const SceneContext& context);
void scene_enemy_paralysis_roll(const SceneContext& context);
void scene_enemy_sleep_roll(const SceneContext& context);

// Message scenes: each reads the stored roll, may cure the status, and on Z lets the bearer act or
// takes its turn away.
void scene_hero_poison_message(const SceneContext& context);
void scene_hero_paralysis_message(const SceneContext& context);
void scene_hero_sleep_message(const SceneContext& context);
void scene_enemy_poison_message(const SceneContext& context);
void scene_enemy_paralysis_message(const SceneContext& context);
void scene_enemy_sleep_message(const SceneContext& context);
