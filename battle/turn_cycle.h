// The scenes that frame a battle's turns: the encounter, the turn banners and starts, the judgements
// after each side's action, victory and defeat.
#pragma once

#include "scene_context.h"

void scene_encounter(const SceneContext& context);
void scene_hero_turn_banner(const SceneContext& context);
// Picks the hero's next scene by his status, draws the status display, then raises the gauge (up to
// 30) and drops the hero's guard.
void scene_hero_turn_start(const SceneContext& context);
void scene_after_hero_action(const SceneContext& context);
void scene_enemy_turn_banner(const SceneContext& context);
// Picks the enemy's next scene by its status, draws the status display, then drops the enemy's guard.
void scene_enemy_turn_start(const SceneContext& context);
void scene_after_enemy_action(const SceneContext& context);
void scene_victory(const SceneContext& context);
void scene_defeat(const SceneContext& context);
