// Poison, paralysis and sleep at the start of a turn.
#include <algorithm>

#include "actions_fixture.h"
#include "winbase.h"

namespace {
// Plays the start of a turn for a side that is poisoned, paralysed or asleep. A tick or roll scene
// draws one number and stores it in battle.last_roll; the message scene then reads it to choose
// the lines, the cure and the next scene. Because the roll is shared state, the message scenes can
// also be tested alone by writing last_roll. The last two tests chain the scenes to show that HP
// below zero is not acted on until the turn's action is over. Status icons are searched for by
// position, whatever image they show.
bool has_picture_at(const std::vector<Draw>& draws, int x, int y) {
    return std::any_of(draws.begin(), draws.end(), [&](const Draw& d) { return d.picture && d.x == x && d.y == y; });
}
}  // namespace

class StatusEffects : public ActionsTest {};

TEST_F(StatusEffects, HeroPoisonTickKeepsTheRawDrawAndMayLeaveHpBelowZero) {
    // A seed whose first draw lies above 9999, which the hero's modulus keeps.
    unsigned seed = 1;
    int draw = 0;
    for (;; ++seed) {
        crt_srand(seed);
        draw = crt_rand();
        // Below 10000 a raw draw and its remainder by 10000 are equal, so only a higher one can
        // tell them apart. The last digit 9 gives the highest damage, 10 + 9 = 19.
        if (draw >= 10000 && draw % 10 == 9) break;
    }
    // The search has used up the draw, so the seed is set again for the scene to get the same
    // number.
    crt_srand(seed);
    battle.hero_hp = 12;
    battle.hero_status = StatusPoison;
    const std::vector<Draw> draws = run(SceneHeroPoisonTick);
    EXPECT_EQ(battle.last_roll, draw);
    EXPECT_EQ(battle.hero_hp, 12 - 19);
    EXPECT_EQ(scene, SceneHeroPoisonMessage);
    const int status = status_display_index(draws);
    ASSERT_EQ(status, 1);
    // The HP line sits three draws after the start of the status display, and 12 - 19 is shown as
    // -7 without being raised to 0.
    EXPECT_EQ(draws[status + 3], text(475, 225, "ＨＰ　-7／800")) << "shown lowered in the same frame";
}

TEST_F(StatusEffects, EnemyPoisonTickUsesTheStoredRollModulo10000) {
    crt_srand(11);
    const int roll = crt_rand() % 10000;
    crt_srand(11);
    battle.enemy_hp = 5;
    battle.enemy_status = StatusPoison;
    run(SceneEnemyPoisonTick);
    EXPECT_EQ(battle.last_roll, roll);
    // The damage runs from 10 to 19, so 5 HP ends between -5 and -14 whatever the seed gives.
    EXPECT_EQ(battle.enemy_hp, 5 - (10 + roll % 10));
    EXPECT_EQ(scene, SceneEnemyPoisonMessage);
}

TEST_F(StatusEffects, ParalysisAndSleepRollsStoreOneRoll) {
    const SceneCode rolls[][2] = {
        {SceneHeroParalysisRoll, SceneHeroParalysisMessage},
        {SceneHeroSleepRoll, SceneHeroSleepMessage},
        {SceneEnemyParalysisRoll, SceneEnemyParalysisMessage},
        {SceneEnemySleepRoll, SceneEnemySleepMessage},
    };
    for (const auto& pair : rolls) {
        crt_srand(21);
        const int roll = crt_rand() % 10000;
        // The second number of the seed; finding it next after the scene proves that exactly one
        // was drawn.
        const int next = crt_rand();
        crt_srand(21);
        run(pair[0]);
        EXPECT_EQ(battle.last_roll, roll);
        EXPECT_EQ(scene, pair[1]);
        EXPECT_EQ(crt_rand(), next) << "one draw";
    }
}

TEST_F(StatusEffects, MessagesByRollForBothSides) {
    struct Case {
        SceneCode message;
        StatusEffect status;
        int roll;
        std::vector<Line> lines;
        bool cured;
        SceneCode after_z;
    };
    const SceneCode hero_acts = SceneCommandMenu;
    const SceneCode hero_lost = SceneAfterHeroAction;
    const SceneCode enemy_acts = SceneEnemyDecide;
    const SceneCode enemy_lost = SceneAfterEnemyAction;
    const Case cases[] = {
        {SceneHeroPoisonMessage, StatusPoison, 15, {{1, "毒のダメージを受けている"}}, false, hero_acts},
        {SceneHeroPoisonMessage,
         StatusPoison,
         70,
         {{1, "毒のダメージを受けている"}, {2, "毒がなおった"}},
         true,
         hero_acts},
        {SceneEnemyPoisonMessage, StatusPoison, 8, {{1, "敵は毒のダメージを受けている"}}, false, enemy_acts},
        {SceneEnemyPoisonMessage,
         StatusPoison,
         14,
         {{1, "敵は毒のダメージを受けている"}, {2, "敵の毒がなおった"}},
         true,
         enemy_acts},
        {SceneHeroParalysisMessage,
         StatusParalysis,
         15,
         {{1, "体がしびれて動けない"}, {2, "マヒがなおった"}},
         true,
         hero_lost},
        {SceneHeroParalysisMessage, StatusParalysis, 3, {{1, "体がしびれて動けない"}}, false, hero_lost},
        {SceneHeroParalysisMessage, StatusParalysis, 5, {{2, "マヒがなおった"}}, true, hero_acts},
        {SceneHeroParalysisMessage, StatusParalysis, 1, {}, false, hero_acts},
        {SceneEnemyParalysisMessage,
         StatusParalysis,
         30,
         {{1, "敵は体がしびれて動けない"}, {2, "マヒがなおった"}},
         true,
         enemy_lost},
        {SceneEnemyParalysisMessage, StatusParalysis, 9, {{1, "敵は体がしびれて動けない"}}, false, enemy_lost},
        {SceneEnemyParalysisMessage, StatusParalysis, 10, {{2, "マヒがなおった"}}, true, enemy_acts},
        {SceneEnemyParalysisMessage, StatusParalysis, 7, {}, false, enemy_acts},
        {SceneHeroSleepMessage, StatusSleep, 3, {{1, "眠ってしまって動けない"}, {2, "眠気が覚めた"}}, true, hero_lost},
        {SceneHeroSleepMessage, StatusSleep, 4, {{1, "眠ってしまって動けない"}}, false, hero_lost},
        {SceneEnemySleepMessage,
         StatusSleep,
         6,
         {{1, "敵は眠ってしまって動けない"}, {2, "敵は起きてしまった"}},
         true,
         enemy_lost},
        {SceneEnemySleepMessage, StatusSleep, 5, {{1, "敵は眠ってしまって動けない"}}, false, enemy_lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.message << " roll " << c.roll);
        // The side is worked out from the scene after Z, which works because the four scenes named
        // above belong to one side each.
        const bool hero_side = c.after_z == hero_acts || c.after_z == hero_lost;
        start_battle(0);
        // A reference, so the check after the frames sees the cure made in battle itself.
        StatusEffect& status = hero_side ? battle.hero_status : battle.enemy_status;
        status = c.status;
        // Stands in for the roll scene, which is not played here.
        battle.last_roll = c.roll;
        const int icon_x = hero_side ? 375 : 60;
        const int icon_y = hero_side ? 270 : 90;

        run(c.message, KeyHold{}.held(KeyZ));
        EXPECT_EQ(scene, c.message) << "a Z held from the previous scene does not pass";
        const std::vector<Draw> draws = frame();
        EXPECT_EQ(message_lines(draws), c.lines);
        EXPECT_EQ(status, c.cured ? StatusNone : c.status);
        EXPECT_EQ(has_picture_at(draws, icon_x, icon_y), !c.cured) << "a cured status has no icon in this frame";
        // The background comes first and then the lines: with two lines the status display starts
        // at index 3, with none at 1.
        EXPECT_EQ(status_display_index(draws), 1 + static_cast<int>(c.lines.size()));
        press_z();
        EXPECT_EQ(scene, c.after_z);
    }
}

TEST_F(StatusEffects, PoisonedHeroAtZeroStillChoosesACommandAndTheHerbSavesHim) {
    battle.hero_hp = 5;
    battle.hero_status = StatusPoison;
    seed_giving(100000, 12);  // 10 + 2 damage, no cure
    run(SceneHeroPoisonTick);
    ASSERT_EQ(battle.hero_hp, -7);
    press_z();
    ASSERT_EQ(scene, SceneCommandMenu);
    // Entry 4 is the herb, which heals from the negative value: -7 + 50 = 43.
    menu_cursor = 4;
    press_z();
    ASSERT_EQ(scene, SceneHeroHerb);
    frame();
    EXPECT_EQ(battle.hero_hp, 43);
    press_z();
    ASSERT_EQ(scene, SceneAfterHeroAction);
    // The scene after the action finds the HP above zero again, so the battle goes on with the
    // enemy's turn.
    frame();
    EXPECT_EQ(scene, SceneEnemyTurnBanner);
}

TEST_F(StatusEffects, EnemyDeadOfPoisonStillActsFromTheDesperateTable) {
    battle.enemy_hp = 3;
    battle.enemy_status = StatusPoison;
    seed_giving(10000, 15);  // 15 damage, no cure
    run(SceneEnemyPoisonTick);
    ASSERT_EQ(battle.enemy_hp, -12);
    press_z();
    ASSERT_EQ(scene, SceneEnemyDecide);
    // Seeded again because the poison tick has used its draw; the choice of action takes a
    // remainder by 31.
    seed_giving(31, 4);  // defence in the desperate table, attack in the normal one
    frame();
    EXPECT_EQ(scene, SceneEnemyDefend);
    // A newly pressed Z lets one frame both carry out the defence and pass on.
    frame(KeyHold{}.pressed(KeyZ));
    ASSERT_EQ(scene, SceneAfterEnemyAction);
    // The victory is decided here, after the enemy's action, which is why an enemy at -12 still
    // had its turn.
    frame();
    EXPECT_EQ(scene, SceneVictory);
}
