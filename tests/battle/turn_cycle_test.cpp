/*
 * Checks how a battle passes from scene to scene: the banners, the turn starts, the judging after
 * each action and the end of the battle. The fixture sets up a real battle first, so the handlers
 * work on the shared `battle` state, and a test overwrites only the fields it is about. Handlers
 * are called directly and not through `scene`, which therefore serves as an output: a test presets
 * it and looks at what the handler stored. State carries over from one call to the next within a
 * test, so the order of calls matters in several of them.
 */
#include <cstring>

#include "actions_fixture.h"
#include "battle_data.h"
#include "battle_screen.h"
#include "turn_cycle.h"

namespace {
// Names the codes for failure messages. Every scene expected through this function must be listed,
// because two unlisted ones would both give "other" and pass as equal.
const char* scene_name(SceneCode scene) {
    switch (scene) {
        case SceneEncounter:
            return "encounter";
        case SceneHeroTurnBanner:
            return "hero banner";
        case SceneHeroTurnStart:
            return "hero turn start";
        case SceneCommandMenu:
            return "command menu";
        case SceneHeroPoisonTick:
            return "hero poison tick";
        case SceneHeroParalysisRoll:
            return "hero paralysis roll";
        case SceneHeroSleepRoll:
            return "hero sleep roll";
        case SceneAfterHeroAction:
            return "after hero action";
        case SceneEnemyTurnBanner:
            return "enemy banner";
        case SceneEnemyTurnStart:
            return "enemy turn start";
        case SceneEnemyDecide:
            return "enemy decide";
        case SceneEnemyPoisonTick:
            return "enemy poison tick";
        case SceneEnemyParalysisRoll:
            return "enemy paralysis roll";
        case SceneEnemySleepRoll:
            return "enemy sleep roll";
        case SceneAfterEnemyAction:
            return "after enemy action";
        case SceneVictory:
            return "victory";
        case SceneDefeat:
            return "defeat";
        case SceneInterval:
            return "hub";
        case SceneCleared:
            return "cleared";
        case SceneGameOver:
            return "game over";
        default:
            return "other";
    }
}

KeyHold none() { return KeyHold{}; }
// Z went down in this very frame, unlike `z_held`, where it is still down from an earlier one; the
// message scenes react only to the former.
KeyHold z_pressed() { return KeyHold{}.pressed(KeyZ); }
KeyHold z_held() { return KeyHold{}.held(KeyZ); }
}  // namespace

// A battle against row 1 just set up, with the pictures of the kit fixture.
class TurnCycle : public SceneTest {
  protected:
    // The hero's stats and the enemy index have to be in place before the setup scene runs, as it
    // builds the battle from them.
    void SetUp() override {
        SceneTest::SetUp();
        hero = HeroStats{791, 37, 74, 30, 19};
        battle.enemy_index = 1;
        run_handler(scene_battle_setup);
    }

    // Returns just the draws of the status display for the present battle state. The first take
    // discards whatever earlier calls left pending, which would otherwise end up at the front of
    // the result.
    std::vector<Draw> status_now() {
        take_pending_draws();
        draw_current_battle_status(context(KeyHold{}));
        return take_pending_draws();
    }
};

TEST_F(TurnCycle, MessageScenesWaitForAFreshZ) {
    struct Case {
        const char* name;
        SceneCode next;
        SceneHandler run;
    };
    const Case cases[] = {
        {"encounter", SceneHeroTurnBanner, scene_encounter},
        {"hero banner", SceneHeroTurnStart, scene_hero_turn_banner},
        {"enemy banner", SceneEnemyTurnStart, scene_enemy_turn_banner},
        {"defeat", SceneGameOver, scene_defeat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four handlers start from the same code, whichever scene they belong to, so any
        // change must come from the handler itself.
        scene = SceneEncounter;
        // The copy is compared byte by byte below, so a field added to the battle state later is
        // covered without touching this test.
        const BattleState before = battle;
        run_handler(c.run, none());
        run_handler(c.run, z_held());
        EXPECT_EQ(scene, SceneEncounter);
        run_handler(c.run, z_pressed());
        EXPECT_STREQ(scene_name(scene), scene_name(c.next));
        EXPECT_EQ(std::memcmp(&before, &battle, sizeof battle), 0);
    }
}

TEST_F(TurnCycle, WhatEachSceneDraws) {
    const Draw background = picture(0, 0, "image\\battle_back.btr");
    // Taken once and reused for every expected frame, so nothing that the status display shows may
    // change until the last check.
    const std::vector<Draw> status = status_now();
    ASSERT_EQ(status.back(), picture(300, 0, "image\\ベルフェゴール.btr"));
    // Joins three parts in drawing order. `head` is taken by value, so the caller's lists stay as
    // they are.
    auto with = [&](std::vector<Draw> head, const std::vector<Draw>& status_part, std::vector<Draw> tail) {
        head.insert(head.end(), status_part.begin(), status_part.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    ASSERT_EQ(battle.special_gauge, 0);

    // The encounter, victory and defeat scenes draw only the background and their message, without
    // the status display.
    EXPECT_EQ(run_handler(scene_encounter),
              (std::vector<Draw>{background, text(25, 350, "ベルフェゴールがあらわれた")}));
    EXPECT_EQ(run_handler(scene_victory), (std::vector<Draw>{background, text(25, 350, "ベルフェゴールに勝った")}));
    EXPECT_EQ(run_handler(scene_defeat), (std::vector<Draw>{background, text(25, 350, "ベルフェゴールに負けた")}));

    EXPECT_EQ(run_handler(scene_hero_turn_banner), with({background}, status, {text(25, 350, "自分のターン")}));
    EXPECT_EQ(run_handler(scene_enemy_turn_banner), with({background}, status, {text(25, 350, "敵のターン")}));

    EXPECT_EQ(run_handler(scene_after_hero_action), with({background}, status, {}));
    EXPECT_EQ(run_handler(scene_after_enemy_action), with({background}, status, {}));
    EXPECT_EQ(run_handler(scene_enemy_turn_start), with({background}, status, {}));
    // The gauge steps after the status display: this frame still shows the old value.
    EXPECT_EQ(run_handler(scene_hero_turn_start), with({background}, status, {}));
    EXPECT_EQ(battle.special_gauge, 1);
}

// After the hero's action the enemy's HP is looked at first, after the enemy's action the hero's.
// The order matters only when both are down: 0 and 0 is a victory after the hero's action but a
// defeat after the enemy's. The other side is still checked second, so a hero at 0 loses after his
// own action too. HP of 1 is alive; 0 and anything below it is beaten.
TEST_F(TurnCycle, AfterActionJudgesTheSideJustActedUponFirst) {
    struct Case {
        int hero_hp;
        int enemy_hp;
        SceneCode after_hero;
        SceneCode after_enemy;
    };
    const Case cases[] = {
        {10, 10, SceneEnemyTurnBanner, SceneHeroTurnBanner},
        {1, 1, SceneEnemyTurnBanner, SceneHeroTurnBanner},
        {10, 0, SceneVictory, SceneVictory},
        {0, 10, SceneDefeat, SceneDefeat},
        {0, 0, SceneVictory, SceneDefeat},
        {-40, -3, SceneVictory, SceneDefeat},
        {5, -1, SceneVictory, SceneVictory},
        {-1, 5, SceneDefeat, SceneDefeat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero " << c.hero_hp << " enemy " << c.enemy_hp);
        battle.hero_hp = c.hero_hp;
        battle.enemy_hp = c.enemy_hp;
        scene = SceneAfterHeroAction;
        run_handler(scene_after_hero_action);
        EXPECT_STREQ(scene_name(scene), scene_name(c.after_hero));
        scene = SceneAfterEnemyAction;
        run_handler(scene_after_enemy_action);
        EXPECT_STREQ(scene_name(scene), scene_name(c.after_enemy));
    }
}

// Each status has its own follow-up scene for either side, and no status leads straight to
// choosing an action.
TEST_F(TurnCycle, TurnStartsGoByStatus) {
    struct Case {
        StatusEffect status;
        SceneCode hero_next;
        SceneCode enemy_next;
    };
    const Case cases[] = {
        {StatusNone, SceneCommandMenu, SceneEnemyDecide},
        {StatusPoison, SceneHeroPoisonTick, SceneEnemyPoisonTick},
        {StatusParalysis, SceneHeroParalysisRoll, SceneEnemyParalysisRoll},
        {StatusSleep, SceneHeroSleepRoll, SceneEnemySleepRoll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The other side is kept free of any status, so a handler that read the wrong side would
        // go on to the normal scene and fail the three status cases.
        battle.hero_status = c.status;
        battle.enemy_status = StatusNone;
        scene = SceneHeroTurnStart;
        run_handler(scene_hero_turn_start);
        EXPECT_STREQ(scene_name(scene), scene_name(c.hero_next));

        battle.hero_status = StatusNone;
        battle.enemy_status = c.status;
        scene = SceneEnemyTurnStart;
        run_handler(scene_enemy_turn_start);
        EXPECT_STREQ(scene_name(scene), scene_name(c.enemy_next));
    }
    // Statuses are only read here; curing them belongs to the status scenes.
    EXPECT_EQ(battle.enemy_status, StatusSleep);
}

// The setup leaves the gauge at 0, so after turn 29 it is 29, after turn 30 it is 30, and turns 31
// to 35 leave it there.
TEST_F(TurnCycle, GaugeRisesOncePerHeroTurnStartAndStopsAt30) {
    for (int turn = 1; turn <= 35; ++turn) {
        run_handler(scene_hero_turn_start);
        ASSERT_EQ(battle.special_gauge, turn < 30 ? turn : 30);
        // The enemy has no gauge.
        run_handler(scene_enemy_turn_start);
        ASSERT_EQ(battle.special_gauge, turn < 30 ? turn : 30);
    }
    // A gauge above the limit is left alone, never raised further.
    battle.special_gauge = 31;
    // A value of 31 staying 31 shows that the step is skipped from the limit upwards, and that the
    // value is not cut back to 30.
    run_handler(scene_hero_turn_start);
    EXPECT_EQ(battle.special_gauge, 31);
}

// Plays the scenes in battle order, since a guard has to survive the other side's whole turn and
// is cleared only by the turn start of the side that raised it. Both guards are set by hand, as no
// action scene runs here.
TEST_F(TurnCycle, EachGuardLastsUntilItsOwnSidesNextTurnStart) {
    battle.hero_guard = 1;  // the hero defended
    run_handler(scene_after_hero_action);
    run_handler(scene_enemy_turn_banner, z_pressed());
    run_handler(scene_enemy_turn_start);
    run_handler(scene_after_enemy_action);
    EXPECT_EQ(battle.hero_guard, 1);  // through the enemy's turn
    battle.enemy_guard = 1;           // say the enemy defended too
    run_handler(scene_hero_turn_banner, z_pressed());
    run_handler(scene_hero_turn_start);
    EXPECT_EQ(battle.hero_guard, 0);
    EXPECT_EQ(battle.enemy_guard, 1);  // through the hero's turn
    run_handler(scene_after_hero_action);
    run_handler(scene_enemy_turn_start);
    EXPECT_EQ(battle.enemy_guard, 0);

    // An enemy beaten while guarding does not start the next battle guarded.
    battle.enemy_guard = 1;
    // The enemy's turn start never comes once it is beaten, so the setup has to clear the guard.
    run_handler(scene_battle_setup);
    EXPECT_EQ(battle.enemy_guard, 0);
}

// The index moves on only with the fresh press. A scene runs once per frame, so advancing it while
// waiting would skip enemies. Indices 0 to 2 go up by one and lead to the hub; index 3 stays 3 and
// leads to the cleared screen.
TEST_F(TurnCycle, VictoryLeadsToTheHubWithTheNextEnemyAndAfterTheFourthToTheCleared) {
    for (int index = 0; index < BattlesPerGame; ++index) {
        SCOPED_TRACE(index);
        scene = SceneVictory;
        battle.enemy_index = index;
        // A Z still down from an earlier frame must change neither the scene nor the index.
        run_handler(scene_victory, z_held());
        EXPECT_EQ(scene, SceneVictory);
        EXPECT_EQ(battle.enemy_index, index);
        run_handler(scene_victory, z_pressed());
        if (index < 3) {
            EXPECT_EQ(scene, SceneInterval);
            EXPECT_EQ(battle.enemy_index, index + 1);
        } else {
            EXPECT_EQ(scene, SceneCleared);
            EXPECT_EQ(battle.enemy_index, 3);
        }
    }
}
