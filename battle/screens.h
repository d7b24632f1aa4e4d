// The screens outside a battle: title, help pages, hub, shop, church, cleared and game over.
#pragma once

#include "battle_types.h"

// Waits 200 ms, then reads Up, Down and Z: the first case that applies, and no other.
void scene_title(SceneCode* scene, int* menu_cursor, const int key_hold[KeyCount], const GameImages& images);
void scene_how_to_play_1(SceneCode* scene, int* menu_cursor, const int key_hold[KeyCount], const GameImages& images);
void scene_how_to_play_2(SceneCode* scene, const int key_hold[KeyCount], const GameImages& images);

// The hub's input step: Left, Right or Z, the first that applies.
void update_interval_menu(int* menu_cursor, const int key_hold[KeyCount], SceneCode* scene);
void scene_interval(SceneCode* scene, int* menu_cursor, const int key_hold[KeyCount], const GameImages& images);

// Shop and church pictures are read from their files anew in every frame that shows them.
void scene_shop(SceneCode* scene, int* menu_cursor, const int key_hold[KeyCount]);
// The church's two pages, the cursor being the page shown.
void update_church_screen(int* menu_cursor, const int key_hold[KeyCount], SceneCode* scene);

void scene_cleared(SceneCode* scene, const int key_hold[KeyCount], const GameImages& images);
void scene_game_over(SceneCode* scene, const int key_hold[KeyCount], const GameImages& images);
