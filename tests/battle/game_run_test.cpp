// The real WinMain and frame loop, driven frame by frame on the headless host.
#include <filesystem>

#include "battle_data.h"
#include "battle_fixture.h"
#include "frame_loop.h"
#include "host_headless.h"
#include "kit.h"
#include "scene_context.h"
#include "scene_table.h"
#include "winbase.h"

namespace {
const Draw title_picture = picture(0, 0, "image\\opening.btr");
const Draw title_arrow_0 = picture(187, 266, "image\\yazirushi.btr");
const Draw title_arrow_1 = picture(141, 351, "image\\yazirushi.btr");
const Draw hub_picture = picture(0, 0, "image\\interval_b.btr");
const Draw battle_back = picture(0, 0, "image\\battle_back.btr");

using Frame = std::vector<Draw>;
// A frame that was presented without a single draw, as the reset scene and codes without a handler
// give.
const Frame black_frame{};

// For frames where a few draws matter and the rest are not worth listing; comparing whole frames
// also checks order.
bool shows(const Frame& frame, const Draw& draw) {
    for (const Draw& each : frame) {
        if (each == draw) return true;
    }
    return false;
}
}  // namespace

class GameRunTest : public GameFolderTest {};

TEST_F(GameRunTest, ZPressesLeadFromTheTitleToTheFirstHerosFirstTurn) {
    // A press acts in its own frame, but the scene it chooses first draws in the next one: Z in
    // frame 2 moves the title's arrow, and the hub appears in frame 3. The empty sets release Z,
    // since a key that stays down does not count as a new press.
    const GameRun run = run_game({{}, {KeyZ}, {}, {KeyZ}, {}, {}, {KeyZ}, {}});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.window_title, "Gorvane");
    ASSERT_EQ(run.frames.size(), 8u);
    EXPECT_EQ(run.frames[0], (Frame{title_picture, title_arrow_0}));
    EXPECT_EQ(run.frames[1], (Frame{title_picture, title_arrow_1}));
    EXPECT_EQ(run.frames[2], (Frame{hub_picture, picture(304, 111, "image\\yazirushi_ue.btr")}));
    EXPECT_EQ(run.frames[3], (Frame{hub_picture, picture(141, 341, "image\\yazirushi_ue.btr")}));
    EXPECT_EQ(run.frames[4], Frame{battle_back});
    EXPECT_EQ(run.frames[5], (Frame{battle_back, text(25, 350, "マモンがあらわれた")}));
    EXPECT_EQ(run.frames[6], run.frames[5]);
    // The run's first hero, rolled at start-up from the unseeded generator.
    const Frame& banner = run.frames[7];
    EXPECT_TRUE(shows(banner, text(475, 225, "ＨＰ　791／791")));
    EXPECT_TRUE(shows(banner, text(475, 250, "ＭＰ　37／37")));
    EXPECT_TRUE(shows(banner, text(475, 275, "必殺　0／30")));
    EXPECT_EQ(banner.back(), text(25, 350, "自分のターン"));
    EXPECT_EQ(sleep_calls(), 2);  // the two title frames
}

TEST_F(GameRunTest, EscEndsBeforeTheHandlerWithoutPresenting) {
    struct Case {
        std::vector<std::vector<int>> keys;
        size_t frames;
    };
    const Case cases[] = {
        {{{KeyEsc}}, 0},
        {{{KeyEsc, KeyF4}}, 0},
        {{{}, {}, {KeyF4, KeyEsc, KeyZ}}, 2},
        {{{}, {KeyEsc}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Every case needs a fresh host, kit and sleep count, because the previous run has already
        // ended its own. The framework's own TearDown then closes the last case.
        TearDown();
        SetUp();
        const GameRun run = run_game(c.keys);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.frames.size(), c.frames);
        // Each title frame that ran waited once: none for the frame Esc ended.
        EXPECT_EQ(sleep_calls(), static_cast<int>(c.frames));
    }
}

TEST_F(GameRunTest, HeldF4RestartsOnceAndTheHandlersFrameStands) {
    // F4 goes down in frame 3 and stays down through frame 6. Frame 4 is the reset, and the title
    // from frame 5 on shows that the held key does not restart the game again.
    const GameRun run = run_game({{}, {KeyDown}, {KeyF4, KeyDown}, {KeyF4}, {KeyF4}, {KeyF4}, {}});
    ASSERT_EQ(run.frames.size(), 7u);
    EXPECT_EQ(run.frames[1], (Frame{title_picture, title_arrow_1}));
    EXPECT_EQ(run.frames[2], (Frame{title_picture, title_arrow_1}));  // the title ran, then the reset
    EXPECT_EQ(run.frames[3], black_frame);
    for (size_t frame = 4; frame < 7; ++frame) EXPECT_EQ(run.frames[frame], (Frame{title_picture, title_arrow_0}));
    // Seven frames less the one spent in the reset, which does not wait.
    EXPECT_EQ(sleep_calls(), 6);
}

TEST_F(GameRunTest, F4ReplacesTheSceneTheHandlerChose) {
    const GameRun run = run_game({{}, {KeyZ, KeyF4}, {}, {}});
    ASSERT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(run.frames[1], (Frame{title_picture, title_arrow_1}));  // Z moved the cursor for the hub
    EXPECT_EQ(run.frames[2], black_frame);                            // but the reset came, not the hub
    EXPECT_EQ(run.frames[3], (Frame{title_picture, title_arrow_0}));
}

TEST_F(GameRunTest, AKeyDownInTheFirstFrameIsAPress) {
    const GameRun run = run_game({{KeyZ}, {KeyZ}, {KeyZ}});
    ASSERT_EQ(run.frames.size(), 3u);
    EXPECT_EQ(run.frames[0], (Frame{title_picture, title_arrow_1}));
    // Held on, the same press is not seen again by the hub.
    EXPECT_EQ(run.frames[1], (Frame{hub_picture, picture(304, 111, "image\\yazirushi_ue.btr")}));
    EXPECT_EQ(run.frames[2], run.frames[1]);
}

TEST_F(GameRunTest, HelpPagesEachNeedTheirOwnPress) {
    // Z is pressed in frame 2 and held through frame 4, which opens the first page without turning
    // it. After a release, the press in frame 6 leads to the second page in frame 7, and the one
    // in frame 8 to the hub in frame 9.
    const GameRun run = run_game({{KeyDown}, {KeyZ}, {KeyZ}, {KeyZ}, {}, {KeyZ}, {}, {KeyZ}, {}});
    ASSERT_EQ(run.frames.size(), 9u);
    const Frame help_1{picture(0, 0, "image\\HOW_TO_PLAY.btr")};
    const Frame help_2{picture(0, 0, "image\\HOW_TO_PLAY_2.btr")};
    EXPECT_EQ(run.frames[2], help_1);
    EXPECT_EQ(run.frames[3], help_1);
    EXPECT_EQ(run.frames[4], help_1);
    EXPECT_EQ(run.frames[5], help_1);
    EXPECT_EQ(run.frames[6], help_2);
    EXPECT_EQ(run.frames[7], help_2);
    EXPECT_EQ(run.frames[8], (Frame{hub_picture, picture(304, 111, "image\\yazirushi_ue.btr")}));
}

TEST_F(GameRunTest, MissingPicturesAreLeftOutAndTheGameGoesOn) {
    // Removed after the set-up wrote them and before the program loads them, so loading fails for
    // these two alone.
    std::filesystem::remove(folder / "image" / "yazirushi.btr");
    std::filesystem::remove(folder / "image" / "interval_b.btr");
    const GameRun run = run_game({{}, {KeyZ}, {}, {KeyLeft}, {KeyZ}, {}});
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_EQ(run.frames.size(), 6u);
    // The draw call is still made at its usual place, so the number and order of draws in the
    // frame do not change.
    const Draw nothing_at_title_arrow = picture(187, 266, "");
    EXPECT_EQ(run.frames[0], (Frame{title_picture, nothing_at_title_arrow}));
    // The hub still takes its keys: the arrow moves and Z opens the shop.
    EXPECT_EQ(run.frames[2], (Frame{picture(0, 0, ""), picture(304, 111, "image\\yazirushi_ue.btr")}));
    EXPECT_EQ(run.frames[3], (Frame{picture(0, 0, ""), picture(141, 341, "image\\yazirushi_ue.btr")}));
    EXPECT_EQ(run.frames[5], Frame{picture(0, 0, "image\\bukiya.bmp")});
}

TEST_F(GameRunTest, ClosingTheWindowEndsAfterThePresent) {
    // The limit of 2 cuts the three-set script short: the window is closed after the second
    // present, and that frame still counts.
    const GameRun run = run_game({{}, {}, {}}, 2);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.frames.size(), 2u);
    EXPECT_EQ(headless_window_count(), 0);
}

TEST_F(GameRunTest, AWindowClosedBeforeTheFirstFrameEndsWithZeroAfterTheStartUp) {
    close_window();
    const GameRun run = run_game({{}});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(run.frames.empty());
    EXPECT_EQ(sleep_calls(), 0);
    // 15724 is the sixth draw after a seed of 1, so start-up went as far as rolling one hero and
    // drew nothing more.
    EXPECT_EQ(crt_rand(), 15724);  // the hero took the first five draws
}

TEST_F(GameRunTest, AKitThatCannotStartEndsWithMinusOneAndNothingElse) {
    headless_set_display_available(0);
    const GameRun run = run_game({{}});
    EXPECT_EQ(run.exit_code, -1);
    EXPECT_TRUE(run.frames.empty());
    EXPECT_EQ(headless_window_count(), 0);
    EXPECT_EQ(crt_rand(), 41);  // no hero was rolled
}

// The frame loop over a state of the test's own, with the real handler table.
class FrameLoopTest : public LoadedGameTest {
  protected:
    GameRun run(const std::vector<std::vector<int>>& keys) {
        // The context points at the fixture's own members, so a test sets the scene before the run
        // and can read the cursor, battle and hero afterwards.
        const SceneContext context{&scene, &menu_cursor, key_hold, text_colour, &images, &hero, enemy_table, &battle};
        return run_frames(keys, 100, [&] {
            // Start-up's message pass, which lets the first frame see its keys.
            kit_process_messages();
            run_frame_loop(context, key_hold);
            return 0;
        });
    }

    SceneCode scene = SceneTitle;
    int menu_cursor = 0;
    int key_hold[KeyCount] = {};
    HeroStats hero{};
    BattleState battle{};
};

TEST_F(FrameLoopTest, ACodeWithoutHandlerGivesBlackFramesUntilF4) {
    // Covers gaps inside the table, a negative code, the limit itself and a value far beyond it.
    // The runs share one kit, and the Esc that ended the previous run is still down until the new
    // run's first key set releases it.
    for (SceneCode undefined : {56, 59, 71, 79, -1, SceneCodeLimit, 100000}) {
        SCOPED_TRACE(undefined);
        scene = undefined;
        const GameRun result = run({{}, {KeyZ}, {KeyDown}, {KeyF4}, {}, {}});
        ASSERT_EQ(result.frames.size(), 6u);
        // F4 works without a handler: pressed in frame 4, it makes frame 5 the reset, which is
        // black as well, and the title follows in frame 6.
        for (size_t frame = 0; frame < 5; ++frame) EXPECT_EQ(result.frames[frame], black_frame) << frame;
        EXPECT_EQ(result.frames[5], (Frame{title_picture, title_arrow_0}));
    }
}

TEST_F(FrameLoopTest, ClearedAndGameOverLeadThroughOneBlankFrameToANewGame) {
    for (SceneCode end : {SceneCleared, SceneGameOver}) {
        SCOPED_TRACE(end);
        // Seeding and rolling again for each ending puts the generator just past the first hero.
        // The reset then rolls the second, whose max_hp is 750 + 15724 % 100 = 774.
        crt_srand(1);
        roll_hero_stats(&hero.max_hp, &hero.max_mp, &hero.attack, &hero.magic, &hero.defence);
        scene = end;
        menu_cursor = 2;
        battle.enemy_index = 3;
        const GameRun result = run({{}, {KeyZ}, {}, {}});
        ASSERT_EQ(result.frames.size(), 4u);
        const Draw shown = picture(0, 0, end == SceneCleared ? "image\\CLIAR.btr" : "image\\GAMEOVER.btr");
        EXPECT_EQ(result.frames[0], Frame{shown});
        EXPECT_EQ(result.frames[1], Frame{shown});
        EXPECT_EQ(result.frames[2], black_frame);
        EXPECT_EQ(result.frames[3], (Frame{title_picture, title_arrow_0}));
        EXPECT_EQ(menu_cursor, 0);
        EXPECT_EQ(battle.enemy_index, 0);
        // The second hero of the sequence.
        EXPECT_EQ(hero.max_hp, 774);
        EXPECT_EQ(hero.defence, 14);
    }
}

TEST(SceneTable, EveryDefinedCodeHasAHandlerAndTheGapsHaveNone) {
    int defined = 0;
    for (SceneCode code = 0; code < SceneCodeLimit; ++code) {
        const bool gap = code == 56 || code == 59 || (code >= 71 && code <= 79);
        // Compares both ways: a gap that gains a handler fails just like a defined code that loses
        // one.
        EXPECT_EQ(scene_handler(code) == nullptr, gap) << "scene " << code;
        if (scene_handler(code) != nullptr) ++defined;
    }
    // With the 11 gap codes this fixes SceneCodeLimit at 86. Adding or removing a scene means
    // updating this count and the gap list together.
    EXPECT_EQ(defined, 75);
}
