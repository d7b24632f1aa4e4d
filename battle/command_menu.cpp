/*
 * Runs the hero's three battle menus and the special move's two message scenes. Each menu scene
 * passes its picture, update function and entry table to one shared routine, which draws the
 * background, applies this frame's input and then draws the arrow at the cursor. Input writes only
 * the scene code and the cursor, so a chosen scene starts on the next frame. The menus share one
 * cursor with each other and with screens outside battle, so its value is range-checked before it
 * indexes a table.
 */
#include "command_menu.h"

#include "battle_data.h"
#include "battle_screen.h"
#include "key_input.h"
#include "kit.h"

namespace {

// The entry tables hold absolute arrow positions, not offsets from this corner: 477 is 5 right of
// 472. Moving the menu means moving their numbers too.
constexpr int MenuX = 472;
constexpr int MenuY = 328;

struct MenuEntry {
    int arrow_x;
    int arrow_y;
    SceneCode target;
};

constexpr int CommandEntries = 5;
// Order matters: entries 0 and 1, then 2 and 3, form rows of two, with 4 alone below. A vertical
// step is therefore 2 and a horizontal one 1.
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
// Entry 0 leads back to the first page, and choosing an entry resets the cursor, so this page
// opens from the first one with the arrow on the way back.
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
void update_magic_page(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene, const MenuEntry* entries,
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
        // The target is read before the reset below; the other way round, entry 0 would be chosen
        // every time.
        if (*menu_cursor >= 0 && *menu_cursor < entry_count) *scene = entries[*menu_cursor].target;
        *menu_cursor = 0;
    }
}

using MenuUpdate = void (*)(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene);

// The update runs before the arrow is drawn, so a move shows in the same frame. The entries passed
// here must be the table that the update function uses, or the arrow and the choice would
// disagree.
void draw_menu_scene(const SceneContext& context, int picture, MenuUpdate update, const MenuEntry* entries,
                     int entry_count) {
    const int* cursor = context.menu_cursor;
    draw_battle_background(context);
    kit_draw_image(MenuX, MenuY, picture, 1);
    update(context.key_hold, context.menu_cursor, context.scene);
    if (*cursor >= 0 && *cursor < entry_count) {
        const MenuEntry& entry = entries[*cursor];
        kit_draw_image(entry.arrow_x, entry.arrow_y, context.images->arrow, 1);
    }
    draw_current_battle_status(context);
}

}  // namespace

// Down from 3 gives 5 and is refused, while Right from 1 gives 2, the start of the next row.
void update_command_menu(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene) {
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
    // Unlike the magic pages, this leaves the cursor where it was: choosing entry 2 opens the
    // first magic page with the cursor at 2.
    if (key_pressed(key_hold, KeyZ) && *menu_cursor >= 0 && *menu_cursor < CommandEntries) {
        *scene = command_entries[*menu_cursor].target;
    }
}

void update_magic_menu_1(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene) {
    update_magic_page(key_hold, menu_cursor, scene, magic_1_entries, Magic1Entries);
}

void update_magic_menu_2(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene) {
    update_magic_page(key_hold, menu_cursor, scene, magic_2_entries, Magic2Entries);
}

void scene_command_menu(const SceneContext& context) {
    draw_menu_scene(context, context.images->command_menu, update_command_menu, command_entries, CommandEntries);
}

void scene_magic_menu_1(const SceneContext& context) {
    draw_menu_scene(context, context.images->magic_menu_1, update_magic_menu_1, magic_1_entries, Magic1Entries);
}

void scene_magic_menu_2(const SceneContext& context) {
    draw_menu_scene(context, context.images->magic_menu_2, update_magic_menu_2, magic_2_entries, Magic2Entries);
}

void scene_special_move(const SceneContext& context) {
    draw_battle_background(context);
    draw_current_battle_status(context);
    // This tests for equality, so the gauge has to stop at exactly SpecialGaugeFull to count as
    // full.
    if (context.battle->special_gauge == SpecialGaugeFull) {
        draw_message_line(1, context.text_colour, "必殺「 ファイナルアルティメットアタック 」！！");
        if (key_pressed(context.key_hold, KeyZ)) *context.scene = SceneSpecialMoveJoke;
    } else {
        draw_message_line(1, context.text_colour, "必殺ゲージが足りない");
        if (key_pressed(context.key_hold, KeyZ)) *context.scene = SceneCommandMenu;
    }
}

void scene_special_move_joke(const SceneContext& context) {
    draw_battle_background(context);
    draw_message_line(1, context.text_colour, "って何？");
    draw_message_line(2, context.text_colour, "必殺技とかまだ覚えてないけど・・・");
    draw_message_line(3, context.text_colour, "ていうか、覚える気ないよ？");
    // This returns to the menu and not to SceneAfterHeroAction, so the hero still has his action
    // to choose.
    if (key_pressed(context.key_hold, KeyZ)) *context.scene = SceneCommandMenu;
    context.battle->special_gauge = 0;
    draw_current_battle_status(context);
}
