// The command menu, the magic pages and the special move.
#include "actions_fixture.h"
#include "command_menu.h"

namespace {

// Checks the menus at two levels. The first tests call the update functions directly with a key
// state, a cursor and a scene held in local variables, so no battle is involved. The MenuScenes
// tests play whole frames through the fixture, where menu_cursor and scene persist from frame to
// frame and the list of draws can be inspected. Both levels depend on the order within a frame:
// keys move the cursor first, then Z reads it, then the arrow is drawn.
constexpr int NoKey = -1;
// The order must match the columns of the expected table below, which is indexed with the same k.
const int arrow_keys[] = {KeyUp, KeyDown, KeyLeft, KeyRight};

// Puts several new presses into one frame, which the tests on key priority need.
KeyHold keys_pressed(std::initializer_list<int> keys) {
    KeyHold hold;
    for (int key : keys) hold.pressed(key);
    return hold;
}

}  // namespace

// Left and Right step by 1 and Up and Down by 2, and a step that would leave 0 to 4 is refused.
// Right from 1 therefore goes on to 2 in the next row, while Down from 3 would give 5 and stays.
TEST(CommandMenuMovement, EveryEntryAndArrowKey) {
    // Rows: from entry 0 to 4; columns: Up, Down, Left, Right; -1 = no move.
    const int expected[5][4] = {
        {-1, 2, -1, 1}, {-1, 3, 0, 2}, {0, 4, 1, 3}, {1, -1, 2, 4}, {2, -1, 3, -1},
    };
    for (int from = 0; from < 5; ++from) {
        for (int k = 0; k < 4; ++k) {
            int cursor = from;
            SceneCode scene = SceneCommandMenu;
            update_command_menu(keys_pressed({arrow_keys[k]}).hold, &cursor, &scene);
            const int want = expected[from][k] == -1 ? from : expected[from][k];
            EXPECT_EQ(cursor, want) << "from " << from << " key " << arrow_keys[k];
            EXPECT_EQ(scene, SceneCommandMenu);
        }
    }
}

// One arrow is considered per frame, in the order Up, Down, Left, Right. From 4, Down would give 6
// and is refused; Left is then ignored, so the cursor stays at 4 and does not go to 3.
TEST(CommandMenuMovement, FirstPressedArrowCountsEvenWhenRefused) {
    struct Case {
        int from;
        // The list refers to an array that lives as long as the cases table, so a Case must not be
        // copied out of the test.
        std::initializer_list<int> keys;
        int cursor;
    };
    const Case cases[] = {
        {0, {KeyUp, KeyRight}, 0},    // Up refused, Right not tried
        {4, {KeyDown, KeyLeft}, 4},   // Down refused, Left not tried
        {2, {KeyUp, KeyDown}, 0},     // Up before Down
        {2, {KeyDown, KeyLeft}, 4},   // Down before Left
        {2, {KeyLeft, KeyRight}, 1},  // Left before Right
    };
    for (const Case& c : cases) {
        int cursor = c.from;
        SceneCode scene = SceneCommandMenu;
        update_command_menu(keys_pressed(c.keys).hold, &cursor, &scene);
        EXPECT_EQ(cursor, c.cursor) << "from " << c.from;
    }
}

TEST(CommandMenuMovement, HeldKeysDoNothing) {
    // From entry 2 all four arrows have somewhere to go and Z would open the magic page, so a held
    // key wrongly taken for a press would show up.
    int cursor = 2;
    SceneCode scene = SceneCommandMenu;
    KeyHold held;
    for (int key : arrow_keys) held.held(key);
    held.held(KeyZ);
    update_command_menu(held.hold, &cursor, &scene);
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(scene, SceneCommandMenu);
}

// Down with Z from entry 2 picks the herb at 4, not the magic page at 2. A refused arrow does not
// block the choice: Up with Z from 0 still attacks.
TEST(CommandMenuChoice, ZPicksTheEntryTheCursorHoldsAfterThisFramesMove) {
    struct Case {
        int from;
        int arrow;
        SceneCode target;
        int cursor;
    };
    const Case cases[] = {
        {0, NoKey, SceneHeroAttack, 0},    {1, NoKey, SceneHeroDefend, 1}, {2, NoKey, SceneMagicMenu1, 2},
        {3, NoKey, SceneSpecialMove, 3},   {4, NoKey, SceneHeroHerb, 4},   {2, KeyDown, SceneHeroHerb, 4},
        {0, KeyRight, SceneHeroDefend, 1}, {0, KeyUp, SceneHeroAttack, 0},
    };
    for (const Case& c : cases) {
        int cursor = c.from;
        SceneCode scene = SceneCommandMenu;
        KeyHold keys = keys_pressed({KeyZ});
        // NoKey is -1, which is no key index and must not reach pressed.
        if (c.arrow != NoKey) keys.pressed(c.arrow);
        update_command_menu(keys.hold, &cursor, &scene);
        EXPECT_EQ(scene, c.target) << "from " << c.from;
        EXPECT_EQ(cursor, c.cursor) << "the choice keeps the cursor";
    }
}

TEST(MagicPages, MovementBackAndChoice) {
    struct Case {
        int page;
        int from;
        std::initializer_list<int> keys;
        int cursor;
        SceneCode scene;  // SceneMagicMenu1 or 2 when the page stays
    };
    // The pages are single columns, so Up and Down step by 1 and Left and Right do nothing; page 1
    // ends at entry 4 and page 2 at entry 3. A choice or X sets the cursor to 0. Down with Z from
    // 3 on page 1 moves to 4 first and so opens page 2.
    const Case cases[] = {
        {1, 0, {KeyUp}, 0, SceneMagicMenu1},
        {1, 4, {KeyDown}, 4, SceneMagicMenu1},
        {1, 2, {KeyDown}, 3, SceneMagicMenu1},
        {1, 2, {KeyUp, KeyDown}, 1, SceneMagicMenu1},
        {1, 2, {KeyLeft}, 2, SceneMagicMenu1},
        {1, 2, {KeyRight}, 2, SceneMagicMenu1},
        {2, 3, {KeyDown}, 3, SceneMagicMenu2},
        {2, 0, {KeyUp}, 0, SceneMagicMenu2},
        {2, 0, {KeyDown}, 1, SceneMagicMenu2},
        {1, 0, {KeyZ}, 0, SceneAttackMagic},
        {1, 1, {KeyZ}, 0, SceneHealMagic},
        {1, 2, {KeyZ}, 0, ScenePoisonMagic},
        {1, 3, {KeyZ}, 0, SceneParalysisMagic},
        {1, 4, {KeyZ}, 0, SceneMagicMenu2},
        {1, 3, {KeyDown, KeyZ}, 0, SceneMagicMenu2},
        {2, 0, {KeyZ}, 0, SceneMagicMenu1},
        {2, 1, {KeyZ}, 0, SceneSleepMagic},
        {2, 2, {KeyZ}, 0, SceneAttackUp},
        {2, 3, {KeyZ}, 0, SceneDefenceUp},
        {1, 3, {KeyX}, 0, SceneCommandMenu},
        {2, 2, {KeyX}, 0, SceneCommandMenu},
        // X resets the cursor before Z reads it.
        {1, 3, {KeyX, KeyZ}, 0, SceneAttackMagic},
        {2, 3, {KeyX, KeyZ}, 0, SceneMagicMenu1},
    };
    for (const Case& c : cases) {
        int cursor = c.from;
        const SceneCode page_scene = c.page == 1 ? SceneMagicMenu1 : SceneMagicMenu2;
        // Starting on the page's own scene lets the rows that expect no change show that a plain
        // move leaves the scene alone.
        SceneCode scene = page_scene;
        if (c.page == 1) {
            update_magic_menu_1(keys_pressed(c.keys).hold, &cursor, &scene);
        } else {
            update_magic_menu_2(keys_pressed(c.keys).hold, &cursor, &scene);
        }
        EXPECT_EQ(cursor, c.cursor) << "page " << c.page << " from " << c.from;
        EXPECT_EQ(scene, c.scene) << "page " << c.page << " from " << c.from;
    }
}

class MenuScenes : public ActionsTest {};

TEST_F(MenuScenes, CommandMenuFrameDrawsMenuArrowAtMovedEntryThenStatus) {
    menu_cursor = 0;
    const std::vector<Draw> draws = run(SceneCommandMenu, KeyHold{}.pressed(KeyDown));
    // Stops the test before the fixed indices below could read past the end of the list.
    ASSERT_GE(draws.size(), 4u);
    EXPECT_EQ(draws[0], picture(0, 0, "image\\battle_back.btr"));
    EXPECT_EQ(draws[1], picture(472, 328, "image\\コマンド＿基本.btr"));
    // Down moved the cursor from 0 to 2 and the arrow already stands at entry 2, so the keys are
    // handled before the menu is drawn.
    EXPECT_EQ(draws[2], picture(477, 381, "image\\yazirushi.btr"));
    EXPECT_EQ(status_display_index(draws), 3);
    EXPECT_EQ(draws.back(), picture(300, 0, "image\\マモン.btr"));
}

TEST_F(MenuScenes, ArrowPositionsOfEveryEntry) {
    struct Case {
        SceneCode page;
        int cursor;
        int x;
        int y;
    };
    // The gaps between entries are uneven (338, 360, 383, 410 on page one), so the positions are
    // listed one by one and cannot be computed from the entry number.
    const Case cases[] = {
        {SceneCommandMenu, 0, 477, 346}, {SceneCommandMenu, 1, 540, 346}, {SceneCommandMenu, 2, 477, 381},
        {SceneCommandMenu, 3, 540, 381}, {SceneCommandMenu, 4, 477, 423}, {SceneMagicMenu1, 0, 477, 338},
        {SceneMagicMenu1, 1, 477, 360},  {SceneMagicMenu1, 2, 477, 383},  {SceneMagicMenu1, 3, 477, 410},
        {SceneMagicMenu1, 4, 512, 430},  {SceneMagicMenu2, 0, 512, 338},  {SceneMagicMenu2, 1, 477, 377},
        {SceneMagicMenu2, 2, 477, 400},  {SceneMagicMenu2, 3, 477, 428},
    };
    for (const Case& c : cases) {
        menu_cursor = c.cursor;
        const std::vector<Draw> draws = run(c.page);
        ASSERT_GE(draws.size(), 3u);
        EXPECT_EQ(draws[2], picture(c.x, c.y, "image\\yazirushi.btr")) << "scene " << c.page << " entry " << c.cursor;
    }
    menu_cursor = 0;
    EXPECT_EQ(run(SceneMagicMenu1)[1], picture(472, 328, "image\\コマンド＿魔法１.btr"));
    EXPECT_EQ(run(SceneMagicMenu2)[1], picture(472, 328, "image\\コマンド＿魔法２.btr"));
}

// Both menus share menu_cursor. Choosing magic leaves it at 2, which is poison on page one, and X
// sets it to 0, which is attack in the command menu.
TEST_F(MenuScenes, MagicOpensPageOneAtPoisonAndXReturnsToAttack) {
    menu_cursor = 2;
    run(SceneCommandMenu, KeyHold{}.pressed(KeyZ));
    ASSERT_EQ(scene, SceneMagicMenu1);
    EXPECT_EQ(frame()[2], picture(477, 383, "image\\yazirushi.btr"));
    frame(KeyHold{}.pressed(KeyX));
    ASSERT_EQ(scene, SceneCommandMenu);
    EXPECT_EQ(frame()[2], picture(477, 346, "image\\yazirushi.btr"));
}

TEST_F(MenuScenes, SpecialMoveBelowAFullGaugeReturnsWithTheGaugeKept) {
    // One below the 30 that the move needs.
    battle.special_gauge = 29;
    std::vector<Draw> draws = run(SceneSpecialMove);
    EXPECT_EQ(message_lines(draws), (std::vector<Line>{{1, "必殺ゲージが足りない"}}));
    EXPECT_EQ(status_display_index(draws), 1);
    EXPECT_EQ(draws.back(), text(25, 350, "必殺ゲージが足りない")) << "banner order: the line comes last";
    // The refusal is shown by the move's own scene, which stays until Z and has no separate result
    // scene.
    EXPECT_EQ(scene, SceneSpecialMove);
    press_z();
    EXPECT_EQ(scene, SceneCommandMenu);
    EXPECT_EQ(battle.special_gauge, 29);
}

TEST_F(MenuScenes, SpecialMoveAtAFullGaugeShowsTheAnswerWithTheGaugeEmptied) {
    battle.special_gauge = 30;
    menu_cursor = 3;
    std::vector<Draw> draws = run(SceneSpecialMove);
    EXPECT_EQ(message_lines(draws), (std::vector<Line>{{1, "必殺「 ファイナルアルティメットアタック 」！！"}}));
    EXPECT_EQ(status_display_index(draws), 1);
    EXPECT_EQ(draws.back(), text(25, 350, "必殺「 ファイナルアルティメットアタック 」！！"));
    EXPECT_EQ(scene, SceneSpecialMove) << "waits for a fresh Z";
    frame(KeyHold{}.held(KeyZ));
    EXPECT_EQ(scene, SceneSpecialMove);
    press_z();
    ASSERT_EQ(scene, SceneSpecialMoveJoke);

    draws = frame();
    EXPECT_EQ(message_lines(draws),
              (std::vector<Line>{
                  {1, "って何？"}, {2, "必殺技とかまだ覚えてないけど・・・"}, {3, "ていうか、覚える気ないよ？"}}));
    EXPECT_EQ(battle.special_gauge, 0);
    const int status = status_display_index(draws);
    // The background and three lines come before the status display, so its index must be above 3;
    // the check also protects the lookup below.
    ASSERT_GT(status, 3);
    // The gauge line sits five draws after the start of the status display.
    EXPECT_EQ(draws[status + 5], text(475, 275, "必殺　0／30"));
    EXPECT_EQ(scene, SceneSpecialMoveJoke);
    press_z();
    EXPECT_EQ(scene, SceneCommandMenu) << "back to the menu: the enemy does not act";
    EXPECT_EQ(menu_cursor, 3);
}
