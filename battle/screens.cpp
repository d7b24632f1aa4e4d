/*
 * Runs the picture screens around the battles and moves the game from one to the next. A scene
 * function is called once per frame: it draws its picture and, on a key, writes the next scene
 * code through the context, so the new screen first appears on a later call. One menu cursor is
 * shared by the title, the hub, the church pages and the battle's command menu, so a screen that
 * leaves often sets it to what the next one expects.
 */
#include "screens.h"

#include "key_input.h"
#include "kit.h"
#include "winbase.h"

namespace {
constexpr DWORD TitleWaitMs = 200;

struct Point {
    int x;
    int y;
};

// Indexed by the menu cursor: 0 is the entry that leads to the hub, 1 the one that leads to the
// help pages.
constexpr Point title_arrow[2] = {{187, 266}, {141, 351}};
// Indexed by the cursor in the order of the hub constants below; renumbering those means moving
// these positions too.
constexpr Point hub_arrow[3] = {{141, 341}, {304, 111}, {523, 398}};

constexpr int HubShop = 0;
constexpr int HubNextBattle = 1;
constexpr int HubChurch = 2;

// A screen that is one picture and leaves on a fresh Z.
void picture_screen(const SceneContext& context, int picture, SceneCode next_scene) {
    kit_draw_image(0, 0, picture, 1);
    if (key_pressed(context.key_hold, KeyZ)) *context.scene = next_scene;
}
}  // namespace

void scene_title(const SceneContext& context) {
    const int* key_hold = context.key_hold;
    int* cursor = context.menu_cursor;
    Sleep(TitleWaitMs);
    kit_draw_image(0, 0, context.images->opening, 1);
    // The keys form one chain, so a Z in the same frame as Up or Down only moves the cursor.
    if (key_pressed(key_hold, KeyUp)) {
        *cursor = 0;
    } else if (key_pressed(key_hold, KeyDown)) {
        *cursor = 1;
    } else if (key_pressed(key_hold, KeyZ) && *cursor == 0) {
        *context.scene = SceneInterval;
        *cursor = HubNextBattle;
    } else if (key_pressed(key_hold, KeyZ) && *cursor == 1) {
        *context.scene = SceneHowToPlay1;
    }
    // A value left by another screen can lie outside the two entries. The test keeps the index
    // inside title_arrow; no arrow shows until Up or Down sets the cursor.
    if (*cursor == 0 || *cursor == 1) {
        kit_draw_image(title_arrow[*cursor].x, title_arrow[*cursor].y, context.images->arrow, 1);
    }
}

void scene_how_to_play_1(const SceneContext& context) {
    picture_screen(context, context.images->how_to_play_1, SceneHowToPlay2);
    // The hub opens on the next battle after the help pages.
    *context.menu_cursor = HubNextBattle;
}

void scene_how_to_play_2(const SceneContext& context) {
    picture_screen(context, context.images->how_to_play_2, SceneInterval);
}

void update_interval_menu(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene) {
    // The cursor stops at 0 and 2 without wrapping. At an end the arrow key fails its test, so
    // Left at 0 together with Z still takes the Z.
    if (key_pressed(key_hold, KeyLeft) && *menu_cursor > 0) {
        *menu_cursor -= 1;
    } else if (key_pressed(key_hold, KeyRight) && *menu_cursor < 2) {
        *menu_cursor += 1;
    } else if (key_pressed(key_hold, KeyZ)) {
        switch (*menu_cursor) {
            // The cursor can stay as it is: the shop does not read it and sets it on leaving.
            case HubShop:
                *scene = SceneShop;
                break;
            case HubNextBattle:
                *scene = SceneBattleSetup;
                *menu_cursor = 0;  // the command menu opens on its first entry
                break;
            case HubChurch:
                *scene = SceneChurch;
                *menu_cursor = 0;  // the church's first page
                break;
            default:
                break;
        }
    }
}

void scene_interval(const SceneContext& context) {
    const int* cursor = context.menu_cursor;
    // Input comes before the arrow is drawn, so a cursor move shows in the same frame.
    update_interval_menu(context.key_hold, context.menu_cursor, context.scene);
    kit_draw_image(0, 0, context.images->interval, 1);
    if (*cursor >= 0 && *cursor <= 2) {
        kit_draw_image(hub_arrow[*cursor].x, hub_arrow[*cursor].y, context.images->up_arrow, 1);
    }
}

void scene_shop(const SceneContext& context) {
    kit_load_and_draw_image(0, 0, "image\\bukiya.bmp", 1);
    if (key_pressed(context.key_hold, KeyZ)) {
        *context.scene = SceneInterval;
        *context.menu_cursor = HubShop;
    }
}

void update_church_screen(const int key_hold[KeyCount], int* menu_cursor, SceneCode* scene) {
    // Only one page is handled per call, so the Z that turns the first page cannot also close the
    // second.
    if (*menu_cursor == 0) {
        kit_load_and_draw_image(0, 0, "image\\kyoukai.btr", 1);
        if (key_pressed(key_hold, KeyZ)) *menu_cursor = 1;
    } else if (*menu_cursor == 1) {
        kit_load_and_draw_image(0, 0, "image\\kyoukai_b.btr", 1);
        if (key_pressed(key_hold, KeyZ)) {
            *menu_cursor = HubShop;
            *scene = SceneInterval;
        }
    }
}

void scene_church(const SceneContext& context) {
    update_church_screen(context.key_hold, context.menu_cursor, context.scene);
}

void scene_cleared(const SceneContext& context) { picture_screen(context, context.images->cleared, SceneReset); }

void scene_game_over(const SceneContext& context) { picture_screen(context, context.images->game_over, SceneReset); }
