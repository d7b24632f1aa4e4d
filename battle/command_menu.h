// The hero's command menu, the two magic pages and the special move.
#pragma once

#include "scene_context.h"

// One frame of input on each menu: moves menu_cursor and, on Z, writes the chosen entry's scene.
void update_command_menu(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene);
void update_magic_menu_1(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene);
void update_magic_menu_2(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene);

void scene_command_menu(const SceneContext& context);
void scene_magic_menu_1(const SceneContext& context);
void scene_magic_menu_2(const SceneContext& context);
void scene_special_move(const SceneContext& context);
// Empties the gauge in every frame it runs, before the status display.
void scene_special_move_joke(const SceneContext& context);
