// The hero's command menu, the two magic pages and the special move.
#pragma once

#include "action_view.h"

// One frame of input on each menu: moves menu_cursor and, on Z, writes the chosen entry's scene.
void update_command_menu(int* menu_cursor, const int* key_hold, SceneCode* scene);
void update_magic_menu_1(int* menu_cursor, const int* key_hold, SceneCode* scene);
void update_magic_menu_2(int* menu_cursor, const int* key_hold, SceneCode* scene);

void scene_command_menu(const ActionView& view, int* menu_cursor, SceneCode* scene);
void scene_magic_menu_1(const ActionView& view, int* menu_cursor, SceneCode* scene);
void scene_magic_menu_2(const ActionView& view, int* menu_cursor, SceneCode* scene);
void scene_special_move(const ActionView& view, SceneCode* scene);
void scene_special_move_joke(const ActionView& view, SceneCode* scene, int* special_gauge);
