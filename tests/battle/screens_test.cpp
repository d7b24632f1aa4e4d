/*
 * Runs the handlers of the menu, help, shop, church and end screens one frame at a time and checks
 * what each frame draws and where it leads. A test sets the shared `scene` and `menu_cursor`,
 * passes a key state to `run_handler`, then compares the returned draws and both variables. The
 * cursor outlives a change of scene, so the value one screen leaves behind decides where the hub's
 * arrow starts. Keys that are merely held are passed as well, to show that only fresh presses act.
 */
#include <filesystem>

#include "actions_fixture.h"
#include "screens.h"

namespace {
// Gives readable failure messages. A scene expected in a case table needs its own name here, since
// two unlisted codes would both read "other" and compare equal.
const char* scene_name(SceneCode scene) {
    switch (scene) {
        case SceneTitle:
            return "title";
        case SceneHowToPlay1:
            return "help 1";
        case SceneHowToPlay2:
            return "help 2";
        case SceneInterval:
            return "hub";
        case SceneShop:
            return "shop";
        case SceneChurch:
            return "church";
        case SceneBattleSetup:
            return "battle setup";
        case SceneReset:
            return "reset";
        default:
            return "other";
    }
}

// Builds one frame's key state: the first list holds keys that went down in this frame, the second
// keys still down from before.
KeyHold keys_of(std::initializer_list<int> pressed, std::initializer_list<int> held = {}) {
    KeyHold keys;
    for (int key : pressed) keys.pressed(key);
    for (int key : held) keys.held(key);
    return keys;
}
}  // namespace

class Screens : public SceneTest {};

// The order is Up, Down, then Z, and one case applies per frame: with the cursor on 1, Up and Z
// together move it to 0 and stay on the title. Z on 0 goes to the hub and leaves the cursor on 1,
// the hub's battle entry.
TEST_F(Screens, TitleActsOnTheFirstCaseThatAppliesAfterItsWait) {
    struct Case {
        int cursor;
        KeyHold keys;
        int cursor_after;
        SceneCode scene_after;
    };
    const Case cases[] = {
        {0, keys_of({}), 0, SceneTitle},
        {1, keys_of({KeyUp}), 0, SceneTitle},
        {0, keys_of({KeyDown}), 1, SceneTitle},
        {1, keys_of({KeyUp, KeyZ}), 0, SceneTitle},
        {0, keys_of({KeyDown, KeyZ}), 1, SceneTitle},
        {1, keys_of({KeyUp, KeyDown}), 0, SceneTitle},
        {0, keys_of({KeyZ}), 1, SceneInterval},
        {1, keys_of({KeyZ}), 1, SceneHowToPlay1},
        {0, keys_of({}, {KeyZ, KeyDown}), 0, SceneTitle},
        {1, keys_of({KeyX, KeyLeft, KeyRight}), 1, SceneTitle},
    };
    const Draw arrows[2] = {picture(187, 266, "image\\yazirushi.btr"), picture(141, 351, "image\\yazirushi.btr")};
    int frames = 0;
    for (const Case& c : cases) {
        // The case number comes from the element's address, so `c` has to stay a reference into
        // the array.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        scene = SceneTitle;
        menu_cursor = c.cursor;
        const std::vector<Draw> draws = run_handler(scene_title, c.keys);
        ++frames;
        EXPECT_EQ(menu_cursor, c.cursor_after);
        EXPECT_STREQ(scene_name(scene), scene_name(c.scene_after));
        // The arrow is looked up by the cursor after the keys, so a move shows in the same frame.
        EXPECT_EQ(draws, (std::vector<Draw>{picture(0, 0, "image\\opening.btr"), arrows[c.cursor_after]}));
        // The count runs on across the cases, hence the running total. No draw comes before the
        // sleep, so the wait opens the frame.
        EXPECT_EQ(sleep_calls(), frames);
        EXPECT_EQ(draws_before_last_sleep(), 0);
    }
    EXPECT_EQ(sleep_total_ms(), 200u * frames);
}

// The first page puts the cursor on 1 even in a frame without a fresh press, and it must still be
// 1 on reaching the hub, where Z on 1 starts the battle setup.
TEST_F(Screens, HelpPagesLeadForwardToTheHubOnItsNextBattle) {
    scene = SceneHowToPlay1;
    menu_cursor = 0;
    const Draw help_1 = picture(0, 0, "image\\HOW_TO_PLAY.btr");
    EXPECT_EQ(run_handler(scene_how_to_play_1, keys_of({}, {KeyZ})), std::vector<Draw>{help_1});
    EXPECT_EQ(scene, SceneHowToPlay1);
    EXPECT_EQ(menu_cursor, 1);
    EXPECT_EQ(run_handler(scene_how_to_play_1, keys_of({KeyZ})), std::vector<Draw>{help_1});
    EXPECT_EQ(scene, SceneHowToPlay2);

    const Draw help_2 = picture(0, 0, "image\\HOW_TO_PLAY_2.btr");
    EXPECT_EQ(run_handler(scene_how_to_play_2, keys_of({}, {KeyZ})), std::vector<Draw>{help_2});
    EXPECT_EQ(scene, SceneHowToPlay2);
    EXPECT_EQ(run_handler(scene_how_to_play_2, keys_of({KeyZ})), std::vector<Draw>{help_2});
    EXPECT_EQ(scene, SceneInterval);
    EXPECT_EQ(menu_cursor, 1);
}

// Left is tried before Right and both before Z, but a move that is impossible at the edge lets Z
// through: Left and Z on 0 enter the shop, while on 1 they only move to 0. Entering a scene resets
// the cursor to 0. Positions 3 and 4 can be left with Left, but Z does nothing there.
TEST_F(Screens, HubMovesOrEntersOnTheFirstCaseThatApplies) {
    struct Case {
        int cursor;
        KeyHold keys;
        int cursor_after;
        SceneCode scene_after;
    };
    const Case cases[] = {
        {0, keys_of({KeyRight}), 1, SceneInterval},      {1, keys_of({KeyRight}), 2, SceneInterval},
        {2, keys_of({KeyLeft}), 1, SceneInterval},       {0, keys_of({KeyLeft, KeyZ}), 0, SceneShop},
        {2, keys_of({KeyRight, KeyZ}), 0, SceneChurch},  {1, keys_of({KeyLeft, KeyRight}), 0, SceneInterval},
        {1, keys_of({KeyLeft, KeyZ}), 0, SceneInterval}, {1, keys_of({}, {KeyLeft}), 1, SceneInterval},
        {1, keys_of({}, {KeyZ}), 1, SceneInterval},      {0, keys_of({KeyZ}), 0, SceneShop},
        {1, keys_of({KeyZ}), 0, SceneBattleSetup},       {2, keys_of({KeyZ}), 0, SceneChurch},
        {4, keys_of({KeyZ}), 4, SceneInterval},          {4, keys_of({KeyLeft}), 3, SceneInterval},
        {3, keys_of({KeyLeft}), 2, SceneInterval},       {4, keys_of({KeyUp, KeyDown}), 4, SceneInterval},
    };
    const Draw arrows[3] = {picture(141, 341, "image\\yazirushi_ue.btr"), picture(304, 111, "image\\yazirushi_ue.btr"),
                            picture(523, 398, "image\\yazirushi_ue.btr")};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        scene = SceneInterval;
        menu_cursor = c.cursor;
        const std::vector<Draw> draws = run_handler(scene_interval, c.keys);
        EXPECT_EQ(menu_cursor, c.cursor_after);
        EXPECT_STREQ(scene_name(scene), scene_name(c.scene_after));
        std::vector<Draw> expected{picture(0, 0, "image\\interval_b.btr")};
        // The arrow follows the cursor after the keys, so the frame that enters the battle from 1
        // already draws it at position 0. Cursors 3 and 4 get no arrow.
        if (c.cursor_after >= 0 && c.cursor_after <= 2) expected.push_back(arrows[c.cursor_after]);
        EXPECT_EQ(draws, expected);
    }
}

TEST_F(Screens, ShopReadsItsPictureEveryFrameAndReturnsToTheHubOnTheShop) {
    scene = SceneShop;
    menu_cursor = 0;
    EXPECT_EQ(run_handler(scene_shop, keys_of({}, {KeyZ})), std::vector<Draw>{picture(0, 0, "image\\bukiya.bmp")});
    EXPECT_EQ(scene, SceneShop);
    // Kept to compare with the next frame; the two pictures have to differ in this corner pixel
    // for the check to mean anything.
    const uint32_t shop_colour = back_buffer_pixel(0, 0);

    // The file is read again: a picture put in its place shows in the next frame.
    replace_picture("bukiya.bmp", "kyoukai.btr");
    run_handler(scene_shop, keys_of({KeyZ}));
    EXPECT_NE(back_buffer_pixel(0, 0), shop_colour);
    EXPECT_EQ(scene, SceneInterval);
    EXPECT_EQ(menu_cursor, 0);
}

// The cursor doubles as the page number. The page is drawn before the key acts, so the frame with
// the first press still shows page one, and the second press resets the cursor to 0 for the hub.
TEST_F(Screens, ChurchNeedsTwoPressesPageThenHub) {
    scene = SceneChurch;
    menu_cursor = 0;
    const std::vector<Draw> first_page{picture(0, 0, "image\\kyoukai.btr")};
    const std::vector<Draw> second_page{picture(0, 0, "image\\kyoukai_b.btr")};
    EXPECT_EQ(run_handler(scene_church, keys_of({}, {KeyZ})), first_page);
    EXPECT_EQ(menu_cursor, 0);
    EXPECT_EQ(run_handler(scene_church, keys_of({KeyZ})), first_page);
    EXPECT_EQ(menu_cursor, 1);
    EXPECT_EQ(scene, SceneChurch);
    EXPECT_EQ(run_handler(scene_church, keys_of({}, {KeyZ})), second_page);
    EXPECT_EQ(scene, SceneChurch);
    EXPECT_EQ(run_handler(scene_church, keys_of({KeyZ})), second_page);
    EXPECT_EQ(menu_cursor, 0);
    EXPECT_EQ(scene, SceneInterval);
}

TEST_F(Screens, ClearedAndGameOverWaitForAFreshZ) {
    for (int game_over = 0; game_over < 2; ++game_over) {
        const SceneCode own = game_over ? SceneGameOver : SceneCleared;
        const SceneHandler run = game_over ? scene_game_over : scene_cleared;
        const std::vector<Draw> shown{picture(0, 0, game_over ? "image\\GAMEOVER.btr" : "image\\CLIAR.btr")};
        scene = own;
        // Another fresh key together with a held Z must not count as the press that leaves.
        EXPECT_EQ(run_handler(run, keys_of({KeyDown}, {KeyZ})), shown);
        EXPECT_EQ(scene, own);
        EXPECT_EQ(run_handler(run, keys_of({KeyZ})), shown);
        EXPECT_EQ(scene, SceneReset);
    }
}
