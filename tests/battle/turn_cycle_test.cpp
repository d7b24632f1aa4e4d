#include <cstring>

#include "battle_data.h"
#include "battle_fixture.h"
#include "battle_screen.h"
#include "kit_record.h"
#include "turn_cycle.h"

namespace {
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
KeyHold z_pressed() { return KeyHold{}.pressed(KeyZ); }
KeyHold z_held() { return KeyHold{}.held(KeyZ); }
}  // namespace

// A battle against row 1 just set up, with the pictures of the kit fixture.
class TurnCycle : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        battle.enemy_index = 1;
        SceneCode scene = SceneBattleSetup;
        scene_battle_setup(&scene, &battle, hero, enemy_table, images.battle_back);
        take_pending_draws();
        view = BattleView{&hero, enemy_table, &images, text_colour};
    }

    std::vector<Draw> status_now() {
        take_pending_draws();
        draw_current_battle_status(battle, hero, enemy_table, images, text_colour);
        return take_pending_draws();
    }

    HeroStats hero{791, 37, 74, 30, 19};
    BattleState battle{};
    BattleView view{};
};

TEST_F(TurnCycle, MessageScenesWaitForAFreshZ) {
    struct Case {
        const char* name;
        SceneCode next;
        void (*run)(SceneCode*, const int*, const BattleState&, const BattleView&);
    };
    const Case cases[] = {
        {"encounter", SceneHeroTurnBanner, scene_encounter},
        {"hero banner", SceneHeroTurnStart, scene_hero_turn_banner},
        {"enemy banner", SceneEnemyTurnStart, scene_enemy_turn_banner},
        {"defeat", SceneGameOver, scene_defeat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneCode scene = SceneEncounter;
        const BattleState before = battle;
        c.run(&scene, none().hold, battle, view);
        c.run(&scene, z_held().hold, battle, view);
        EXPECT_EQ(scene, SceneEncounter);
        c.run(&scene, z_pressed().hold, battle, view);
        EXPECT_STREQ(scene_name(scene), scene_name(c.next));
        EXPECT_EQ(std::memcmp(&before, &battle, sizeof battle), 0);
    }
}

TEST_F(TurnCycle, WhatEachSceneDraws) {
    const Draw background = picture(0, 0, "image\\battle_back.btr");
    const std::vector<Draw> status = status_now();
    ASSERT_EQ(status.back(), picture(300, 0, "image\\ベルフェゴール.btr"));
    auto with = [&](std::vector<Draw> head, const std::vector<Draw>& status_part, std::vector<Draw> tail) {
        head.insert(head.end(), status_part.begin(), status_part.end());
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    SceneCode scene = 0;
    int enemy_index = battle.enemy_index;
    int gauge = battle.special_gauge;
    int guard = 0;

    scene_encounter(&scene, none().hold, battle, view);
    EXPECT_EQ(take_pending_draws(), (std::vector<Draw>{background, text(25, 350, "ベルフェゴールがあらわれた")}));
    scene_victory(&scene, &enemy_index, none().hold, battle, view);
    EXPECT_EQ(take_pending_draws(), (std::vector<Draw>{background, text(25, 350, "ベルフェゴールに勝った")}));
    scene_defeat(&scene, none().hold, battle, view);
    EXPECT_EQ(take_pending_draws(), (std::vector<Draw>{background, text(25, 350, "ベルフェゴールに負けた")}));

    scene_hero_turn_banner(&scene, none().hold, battle, view);
    EXPECT_EQ(take_pending_draws(), with({background}, status, {text(25, 350, "自分のターン")}));
    scene_enemy_turn_banner(&scene, none().hold, battle, view);
    EXPECT_EQ(take_pending_draws(), with({background}, status, {text(25, 350, "敵のターン")}));

    scene_after_hero_action(&scene, battle, view);
    EXPECT_EQ(take_pending_draws(), with({background}, status, {}));
    scene_after_enemy_action(&scene, battle, view);
    EXPECT_EQ(take_pending_draws(), with({background}, status, {}));
    scene_enemy_turn_start(&scene, &guard, battle, view);
    EXPECT_EQ(take_pending_draws(), with({background}, status, {}));
    // The gauge steps after the status display: this frame still shows the old value.
    scene_hero_turn_start(&scene, &gauge, &guard, battle, view);
    EXPECT_EQ(take_pending_draws(), with({background}, status, {}));
    EXPECT_EQ(gauge, 1);
}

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
        SceneCode scene = SceneAfterHeroAction;
        scene_after_hero_action(&scene, battle, view);
        EXPECT_STREQ(scene_name(scene), scene_name(c.after_hero));
        scene = SceneAfterEnemyAction;
        scene_after_enemy_action(&scene, battle, view);
        EXPECT_STREQ(scene_name(scene), scene_name(c.after_enemy));
    }
}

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
        battle.hero_status = c.status;
        battle.enemy_status = StatusNone;
        SceneCode scene = SceneHeroTurnStart;
        scene_hero_turn_start(&scene, &battle.special_gauge, &battle.hero_guard, battle, view);
        EXPECT_STREQ(scene_name(scene), scene_name(c.hero_next));

        battle.hero_status = StatusNone;
        battle.enemy_status = c.status;
        scene = SceneEnemyTurnStart;
        scene_enemy_turn_start(&scene, &battle.enemy_guard, battle, view);
        EXPECT_STREQ(scene_name(scene), scene_name(c.enemy_next));
    }
    // Statuses are only read here; curing them belongs to the status scenes.
    EXPECT_EQ(battle.enemy_status, StatusSleep);
}

TEST_F(TurnCycle, GaugeRisesOncePerHeroTurnStartAndStopsAt30) {
    for (int turn = 1; turn <= 35; ++turn) {
        SceneCode scene = SceneHeroTurnStart;
        scene_hero_turn_start(&scene, &battle.special_gauge, &battle.hero_guard, battle, view);
        ASSERT_EQ(battle.special_gauge, turn < 30 ? turn : 30);
        // The enemy has no gauge.
        scene_enemy_turn_start(&scene, &battle.enemy_guard, battle, view);
        ASSERT_EQ(battle.special_gauge, turn < 30 ? turn : 30);
    }
    take_pending_draws();
    // A gauge above the limit is left alone, never raised further.
    battle.special_gauge = 31;
    SceneCode scene = SceneHeroTurnStart;
    scene_hero_turn_start(&scene, &battle.special_gauge, &battle.hero_guard, battle, view);
    EXPECT_EQ(battle.special_gauge, 31);
}

TEST_F(TurnCycle, EachGuardLastsUntilItsOwnSidesNextTurnStart) {
    SceneCode scene = 0;
    battle.hero_guard = 1;  // the hero defended
    scene_after_hero_action(&scene, battle, view);
    scene_enemy_turn_banner(&scene, z_pressed().hold, battle, view);
    scene_enemy_turn_start(&scene, &battle.enemy_guard, battle, view);
    scene_after_enemy_action(&scene, battle, view);
    EXPECT_EQ(battle.hero_guard, 1);  // through the enemy's turn
    battle.enemy_guard = 1;           // say the enemy defended too
    scene_hero_turn_banner(&scene, z_pressed().hold, battle, view);
    scene_hero_turn_start(&scene, &battle.special_gauge, &battle.hero_guard, battle, view);
    EXPECT_EQ(battle.hero_guard, 0);
    EXPECT_EQ(battle.enemy_guard, 1);  // through the hero's turn
    scene_after_hero_action(&scene, battle, view);
    scene_enemy_turn_start(&scene, &battle.enemy_guard, battle, view);
    EXPECT_EQ(battle.enemy_guard, 0);

    // An enemy beaten while guarding does not start the next battle guarded.
    battle.enemy_guard = 1;
    scene_battle_setup(&scene, &battle, hero, enemy_table, images.battle_back);
    EXPECT_EQ(battle.enemy_guard, 0);
}

TEST_F(TurnCycle, VictoryLeadsToTheHubWithTheNextEnemyAndAfterTheFourthToTheCleared) {
    for (int index = 0; index < BattlesPerGame; ++index) {
        SCOPED_TRACE(index);
        SceneCode scene = SceneVictory;
        int enemy_index = index;
        scene_victory(&scene, &enemy_index, z_held().hold, battle, view);
        EXPECT_EQ(scene, SceneVictory);
        EXPECT_EQ(enemy_index, index);
        scene_victory(&scene, &enemy_index, z_pressed().hold, battle, view);
        if (index < 3) {
            EXPECT_EQ(scene, SceneInterval);
            EXPECT_EQ(enemy_index, index + 1);
        } else {
            EXPECT_EQ(scene, SceneCleared);
            EXPECT_EQ(enemy_index, 3);
        }
    }
}
