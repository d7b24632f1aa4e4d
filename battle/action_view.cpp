#include "action_view.h"

#include "battle_screen.h"

void draw_action_background(const ActionView& view) { draw_battle_background(view.screen.images->battle_back); }

void draw_action_status(const ActionView& view) {
    draw_current_battle_status(*view.battle, *view.screen.hero, view.screen.enemy_table, *view.screen.images,
                               view.screen.text_colour);
}
