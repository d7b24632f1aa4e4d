// The program's entry: start-up against the game kit, the frame loop and the shut-down. All game state
// lives here for the whole run.
#include "battle_data.h"
#include "frame_loop.h"
#include "kit.h"
#include "scene_context.h"
#include "start_up.h"
#include "winbase.h"

namespace {
constexpr int WindowIconId = 101;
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

    // A failure here ends the program at once: nothing to shut down yet.
    if (ChangeWindowMode(1) != 0) return -1;
    if (kit_set_window_icon_id(WindowIconId) == -1) return -1;
    if (kit_set_window_title("Gorvane") == -1) return -1;
    if (kit_init() == -1) return -1;

    load_pictures_and_tables(&images, enemy_table, &text_colour);
    roll_hero_stats(&hero.max_hp, &hero.max_mp, &hero.attack, &hero.magic, &hero.defence);
    kit_set_draw_bright(255, 255, 255);
    kit_set_draw_target(KitDrawTargetBack);

    if (kit_process_messages() == 0) {
        const SceneContext context{&scene, &menu_cursor, key_hold, text_colour, &images, &hero, enemy_table, &battle};
        run_frame_loop(context, key_hold);
    }
    kit_shutdown();
    return 0;
}
