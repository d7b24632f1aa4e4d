// The program's entry: start-up against the game kit, the frame loop and the shut-down. All game state
// lives here for the whole run.
#include "battle_data.h"
#include "key_input.h"
#include "kit.h"
#include "scene_context.h"
#include "winbase.h"

namespace {
constexpr int WindowIconId = 101;

void load_game_images(GameImages* images, EnemySpec enemy_table[EnemyCount], int* text_colour) {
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

    fill_enemy_table(enemy_table);
    for (int row = 0; row < EnemyCount; ++row) enemy_table[row].picture = kit_load_image(enemy_picture_paths[row], 0);

    *text_colour = kit_get_color(0, 0, 0);

    images->arrow = kit_load_image("image\\yazirushi.btr", 0);
    images->up_arrow = kit_load_image("image\\yazirushi_ue.btr", 0);
}

int shut_down() {
    kit_shutdown();
    return 0;
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SceneCode scene = SceneTitle;
    int menu_cursor = 0;
    int key_hold[KeyCount] = {};
    int text_colour = 0;
    GameImages images{};
    HeroStats hero{};
    EnemySpec enemy_table[EnemyCount] = {};
    BattleState battle{};
    battle.hero_status = StatusNone;
    battle.enemy_status = StatusNone;

    if (ChangeWindowMode(1) != 0) return -1;
    if (kit_set_window_icon_id(WindowIconId) == -1) return -1;
    if (kit_set_window_title("Gorvane") == -1) return -1;
    if (kit_init() == -1) return -1;

    load_game_images(&images, enemy_table, &text_colour);
    roll_hero_stats(&hero.max_hp, &hero.max_mp, &hero.attack, &hero.magic, &hero.defence);
    kit_set_draw_bright(255, 255, 255);
    kit_set_draw_target(KitDrawTargetBack);
    if (kit_process_messages() != 0) return shut_down();

    SceneHandler handlers[SceneCodeLimit];
    fill_scene_handlers(handlers);
    const SceneContext context{&scene, &menu_cursor, key_hold, text_colour, &images, &hero, enemy_table, &battle};

    for (;;) {
        const SceneCode this_frame = scene;
        if (kit_clear_draw_target() != 0) break;
        update_key_counters(key_hold);
        if (key_hold[KeyEsc] != 0) break;
        if (this_frame >= 0 && this_frame < SceneCodeLimit && handlers[this_frame] != nullptr) {
            handlers[this_frame](context);
        }
        if (key_hold[KeyF4] == 1) scene = SceneReset;
        kit_present_frame();
        if (kit_process_messages() != 0) break;
    }
    return shut_down();
}
