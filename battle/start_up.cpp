/*
 * Loads the pictures and fills the enemy table, leaving the kit's image handles in the caller's
 * structures for the scenes to draw with.
 */
#include "start_up.h"

#include "battle_data.h"
#include "kit.h"

void load_pictures_and_tables(GameImages* images, EnemySpec enemy_table[EnemyCount], int* text_colour) {
    images->opening = kit_load_image("image\\opening.btr", 0);
    images->how_to_play_1 = kit_load_image("image\\HOW_TO_PLAY.btr", 0);
    images->how_to_play_2 = kit_load_image("image\\HOW_TO_PLAY_2.btr", 0);
    images->battle_back = kit_load_image("image\\battle_back.btr", 0);
    images->command_menu = kit_load_image("image\\コマンド＿基本.btr", 0);
    images->magic_menu_1 = kit_load_image("image\\コマンド＿魔法１.btr", 0);
    images->magic_menu_2 = kit_load_image("image\\コマンド＿魔法２.btr", 0);
    images->cleared = kit_load_image("image\\CLIAR.btr", 0);
    images->game_over = kit_load_image("image\\GAMEOVER.btr", 0);
    images->poison_icon = kit_load_image("image\\毒.btr", 0);
    images->paralysis_icon = kit_load_image("image\\麻痺.btr", 0);
    images->sleep_icon = kit_load_image("image\\眠り.btr", 0);
    images->interval = kit_load_image("image\\interval_b.btr", 0);

    // The table is filled before the loop because the loop writes into its rows; filling it later
    // could overwrite the handles.
    fill_enemy_table(enemy_table);
    // The row number ties both tables together: path 0 belongs to enemy 0, so they must keep the
    // same order and length.
    for (int row = 0; row < EnemyCount; ++row) {
        enemy_table[row].picture = kit_load_image(enemy_picture_paths[row], 0);
    }

    *text_colour = kit_get_color(0, 0, 0);

    images->arrow = kit_load_image("image\\yazirushi.btr", 0);
    images->up_arrow = kit_load_image("image\\yazirushi_ue.btr", 0);
}
