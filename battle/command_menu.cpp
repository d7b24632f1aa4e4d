#include "command_menu.h"

#include "battle_data.h"
#include "battle_screen.h"
#include "kit.h"

namespace {

constexpr int MenuX = 472;
constexpr int MenuY = 328;

struct MenuEntry {
    int arrow_x;
    int arrow_y;
    SceneCode target;
};

constexpr int CommandEntries = 5;
constexpr MenuEntry command_entries[CommandEntries] = {
    {477, 346, SceneHeroAttack},  {540, 346, SceneHeroDefend}, {477, 381, SceneMagicMenu1},
    {540, 381, SceneSpecialMove}, {477, 423, SceneHeroHerb},
};

constexpr int Magic1Entries = 5;
constexpr MenuEntry magic_1_entries[Magic1Entries] = {
    {477, 338, SceneAttackMagic},    {477, 360, SceneHealMagic},  {477, 383, ScenePoisonMagic},
    {477, 410, SceneParalysisMagic}, {512, 430, SceneMagicMenu2},
};

constexpr int Magic2Entries = 4;
constexpr MenuEntry magic_2_entries[Magic2Entries] = {
    {512, 338, SceneMagicMenu1},
    {477, 377, SceneSleepMagic},
    {477, 400, SceneAttackUp},
    {477, 428, SceneDefenceUp},
};

// A step that would leave the menu is refused: the cursor stays.
void step_cursor(int* menu_cursor, int step, int entry_count) {
    const int moved = *menu_cursor + step;
    if (moved >= 0 && moved < entry_count) *menu_cursor = moved;
}

// The page's own movement (Up before Down, Left and Right unused), then back, then choice; the
// choice reads the cursor that back may have reset, so X and Z together pick entry 0.
void update_magic_page(int* menu_cursor, const int* key_hold, SceneCode* scene, const MenuEntry* entries,
                       int entry_count) {
    if (key_pressed(key_hold, KeyUp)) {
        step_cursor(menu_cursor, -1, entry_count);
    } else if (key_pressed(key_hold, KeyDown)) {
        step_cursor(menu_cursor, 1, entry_count);
    }
    if (key_pressed(key_hold, KeyX)) {
        *scene = SceneCommandMenu;
        *menu_cursor = 0;
    }
    if (key_pressed(key_hold, KeyZ)) {
        if (*menu_cursor >= 0 && *menu_cursor < entry_count) *scene = entries[*menu_cursor].target;
        *menu_cursor = 0;
    }
}

void draw_menu_scene(const ActionView& view, int picture, int* menu_cursor, SceneCode* scene,
                     void (*update)(int*, const int*, SceneCode*), const MenuEntry* entries, int entry_count) {
    draw_action_background(view);
    kit_draw_image(MenuX, MenuY, picture, 1);
    update(menu_cursor, view.key_hold, scene);
    if (*menu_cursor >= 0 && *menu_cursor < entry_count) {
        const MenuEntry& entry = entries[*menu_cursor];
        kit_draw_image(entry.arrow_x, entry.arrow_y, view.screen.images->arrow, 1);
    }
    draw_action_status(view);
}

}  // namespace

void update_command_menu(int* menu_cursor, const int* key_hold, SceneCode* scene) {
    // Only the first arrow key pressed counts, even when its step is refused.
    if (key_pressed(key_hold, KeyUp)) {
        step_cursor(menu_cursor, -2, CommandEntries);
    } else if (key_pressed(key_hold, KeyDown)) {
        step_cursor(menu_cursor, 2, CommandEntries);
    } else if (key_pressed(key_hold, KeyLeft)) {
        step_cursor(menu_cursor, -1, CommandEntries);
    } else if (key_pressed(key_hold, KeyRight)) {
        step_cursor(menu_cursor, 1, CommandEntries);
    }
    if (key_pressed(key_hold, KeyZ) && *menu_cursor >= 0 && *menu_cursor < CommandEntries) {
        *scene = command_entries[*menu_cursor].target;
    }
}

void update_magic_menu_1(int* menu_cursor, const int* key_hold, SceneCode* scene) {
    update_magic_page(menu_cursor, key_hold, scene, magic_1_entries, Magic1Entries);
}

void update_magic_menu_2(int* menu_cursor, const int* key_hold, SceneCode* scene) {
    update_magic_page(menu_cursor, key_hold, scene, magic_2_entries, Magic2Entries);
}

void scene_command_menu(const ActionView& view, int* menu_cursor, SceneCode* scene) {
    draw_menu_scene(view, view.screen.images->command_menu, menu_cursor, scene, update_command_menu, command_entries,
                    CommandEntries);
}

void scene_magic_menu_1(const ActionView& view, int* menu_cursor, SceneCode* scene) {
    draw_menu_scene(view, view.screen.images->magic_menu_1, menu_cursor, scene, update_magic_menu_1, magic_1_entries,
                    Magic1Entries);
}

void scene_magic_menu_2(const ActionView& view, int* menu_cursor, SceneCode* scene) {
    draw_menu_scene(view, view.screen.images->magic_menu_2, menu_cursor, scene, update_magic_menu_2, magic_2_entries,
                    Magic2Entries);
}

void scene_special_move(const ActionView& view, SceneCode* scene) {
    draw_action_background(view);
    draw_action_status(view);
    if (view.battle->special_gauge == SpecialGaugeFull) {
        draw_message_line(1, view.screen.text_colour, "必殺「 ファイナルアルティメットアタック 」！！");
        if (key_pressed(view.key_hold, KeyZ)) *scene = SceneSpecialMoveJoke;
    } else {
        draw_message_line(1, view.screen.text_colour, "必殺ゲージが足りない");
        if (key_pressed(view.key_hold, KeyZ)) *scene = SceneCommandMenu;
    }
}

void scene_special_move_joke(const ActionView& view, SceneCode* scene, int* special_gauge) {
    draw_action_background(view);
    draw_message_line(1, view.screen.text_colour, "って何？");
    draw_message_line(2, view.screen.text_colour, "必殺技とかまだ覚えてないけど・・・");
    draw_message_line(3, view.screen.text_colour, "ていうか、覚える気ないよ？");
    if (key_pressed(view.key_hold, KeyZ)) *scene = SceneCommandMenu;
    *special_gauge = 0;
    draw_action_status(view);
}
