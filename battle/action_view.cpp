/*
 * Carries out the steps action scenes share, unpacking the read-only view into the drawing and
 * roll functions of the battle screen and battle data.
 */
#include "action_view.h"

#include "battle_data.h"
#include "battle_screen.h"

void draw_action_background(const ActionView& view) { draw_battle_background(view.screen.images->battle_back); }

void scene_store_roll(const ActionView& view, SceneCode* scene, int* last_roll, SceneCode next_scene) {
    // With the default modulus the roll stays below 10000.
    store_roll(last_roll);
    *scene = next_scene;
    draw_action_background(view);
    draw_action_status(view);
}

void draw_action_status(const ActionView& view) {
    draw_current_battle_status(*view.battle, *view.screen.hero, view.screen.enemy_table, *view.screen.images,
                               view.screen.text_colour);
}
