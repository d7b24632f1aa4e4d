// The screens outside a battle: title, help pages, hub, shop, church, cleared and game over.
#pragma once

#include "scene_context.h"

// Waits 200 ms, then reads Up, Down and Z: the first case that applies, and no other.
void scene_title(const SceneContext& context);
void scene_how_to_play_1(const SceneContext& context);
void scene_how_to_play_2(const SceneContext& context);

// The hub's input step: Left, Right or Z, the first that applies.
void update_interval_menu(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene);
void scene_interval(const SceneContext& context);

// Shop and church pictures are read from their files anew in every frame that shows them.
void scene_shop(const SceneContext& context);
// The church's two pages, the cursor being the page shown: draws the page and takes its Z.
void update_church_screen(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene);
void scene_church(const SceneContext& context);

void scene_cleared(const SceneContext& context);
void scene_game_over(const SceneContext& context);
