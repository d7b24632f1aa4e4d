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

constexpr Point title_arrow[2] = {{187, 266}, {141, 351}};
constexpr Point hub_arrow[3] = {{141, 341}, {304, 111}, {523, 398}};

constexpr int HubShop = 0;
constexpr int HubNextBattle = 1;
constexpr int HubChurch = 2;
}  // namespace

void scene_title(SceneCode* scene, int* menu_cursor, const int key_hold[KeyCount], const GameImages& images) {
    Sleep(TitleWaitMs);
    kit_draw_image(0, 0, images.opening, 1);
    if (key_pressed(key_hold, KeyUp)) {
        *menu_cursor = 0;
    } else if (key_pressed(key_hold, KeyDown)) {
        *menu_cursor = 1;
    } else if (key_pressed(key_hold, KeyZ) && *menu_cursor == 0) {
        *scene = SceneInterval;
        *menu_cursor = HubNextBattle;
    } else if (key_pressed(key_hold, KeyZ) && *menu_cursor == 1) {
        *scene = SceneHowToPlay1;
    }
    if (*menu_cursor == 0 || *menu_cursor == 1) {
        kit_draw_image(title_arrow[*menu_cursor].x, title_arrow[*menu_cursor].y, images.arrow, 1);
    }
}

void scene_how_to_play_1(SceneCode* scene, int* menu_cursor, const int key_hold[KeyCount], const GameImages& images) {
    kit_draw_image(0, 0, images.how_to_play_1, 1);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneHowToPlay2;
    // The hub opens on the next battle after the help pages.
    *menu_cursor = HubNextBattle;
}

void scene_how_to_play_2(SceneCode* scene, const int key_hold[KeyCount], const GameImages& images) {
    kit_draw_image(0, 0, images.how_to_play_2, 1);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneInterval;
}

void update_interval_menu(int* menu_cursor, const int key_hold[KeyCount], SceneCode* scene) {
    if (key_pressed(key_hold, KeyLeft) && *menu_cursor > 0) {
        *menu_cursor -= 1;
    } else if (key_pressed(key_hold, KeyRight) && *menu_cursor < 2) {
        *menu_cursor += 1;
    } else if (key_pressed(key_hold, KeyZ)) {
        switch (*menu_cursor) {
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

void scene_interval(SceneCode* scene, int* menu_cursor, const int key_hold[KeyCount], const GameImages& images) {
    update_interval_menu(menu_cursor, key_hold, scene);
    kit_draw_image(0, 0, images.interval, 1);
    if (*menu_cursor >= 0 && *menu_cursor <= 2) {
        kit_draw_image(hub_arrow[*menu_cursor].x, hub_arrow[*menu_cursor].y, images.up_arrow, 1);
    }
}

void scene_shop(SceneCode* scene, int* menu_cursor, const int key_hold[KeyCount]) {
    kit_load_and_draw_image(0, 0, "image\\bukiya.bmp", 1);
    if (key_pressed(key_hold, KeyZ)) {
        *scene = SceneInterval;
        *menu_cursor = HubShop;
    }
}

void update_church_screen(int* menu_cursor, const int key_hold[KeyCount], SceneCode* scene) {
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

void scene_cleared(SceneCode* scene, const int key_hold[KeyCount], const GameImages& images) {
    kit_draw_image(0, 0, images.cleared, 1);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneReset;
}

void scene_game_over(SceneCode* scene, const int key_hold[KeyCount], const GameImages& images) {
    kit_draw_image(0, 0, images.game_over, 1);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneReset;
}
