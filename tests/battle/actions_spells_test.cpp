// The status and strengthening spells of both sides.
#include "actions_fixture.h"
#include "winbase.h"

namespace {
// Hero magic 30 against row 0's resistance 10: a roll divisible by 20 misses.
constexpr int Takes = 1234;
// 1240 is 62 times 20 and leaves 0, while 1234 leaves 14. The enemy's casts on the hero are tested
// with the same two rolls.
constexpr int Misses = 1240;

// Maps a cast to the screen that must still be showing after a held Z. The hero's SceneAttackUp
// and SceneDefenceUp have no entry and would give -1; their tests name the result scenes
// themselves.
SceneCode result_screen_of(SceneCode cast) {
    switch (cast) {
        case ScenePoisonMagic:
            return ScenePoisonMagicResult;
        case SceneParalysisMagic:
            return SceneParalysisMagicResult;
        case SceneSleepMagic:
            return SceneSleepMagicResult;
        case SceneEnemyPoisonMagic:
            return SceneEnemyPoisonMagicResult;
        case SceneEnemyParalysisMagic:
            return SceneEnemyParalysisMagicResult;
        case SceneEnemySleepMagic:
            return SceneEnemySleepMagicResult;
        case SceneEnemyAttackUp:
            return SceneEnemyAttackUpResult;
        case SceneEnemyDefenceUp:
            return SceneEnemyDefenceUpResult;
        default:
            return -1;
    }
}
}  // namespace

// A spell takes two scenes here: the cast, which rolls or raises a value, and the result screen,
// which draws the lines and waits for Z.
class Spells : public ActionsTest {};

// The hero's poison replaces paralysis or sleep, but his paralysis and sleep spells cannot replace
// another status. Casting again on the same status counts as a success and is paid for again.
TEST_F(Spells, HeroStatusSpellsReplacementAndMp) {
    struct Case {
        SceneCode cast;
        int mp;
        StatusEffect before;
        int roll;
        StatusEffect after;
        int mp_after;
        const char* line;
        SceneCode after_z;
    };
    const char* poisoned = "敵は毒におかされた";
    const char* paralysed = "敵は麻痺した";
    const char* asleep = "敵は眠った";
    const char* missed = "攻撃ははずれた";
    const char* no_effect = "うまくきまらなかった";
    const char* short_mp = "MPが足りない";
    const SceneCode next = SceneAfterHeroAction;
    // The costs are 4, 7 and 10 MP, taken when the roll succeeds and the MP suffices, even if
    // another status then blocks the effect: paralysis on a poisoned enemy goes from 40 to 33 for
    // nothing. A different status left on the enemy decides the line before a miss or short MP
    // does. Poison with 3 MP on a paralysed enemy therefore reports no effect and uses up the
    // turn, where an enemy without a status would send the hero back to the menu.
    const Case cases[] = {
        {ScenePoisonMagic, 40, StatusNone, Takes, StatusPoison, 36, poisoned, next},
        {ScenePoisonMagic, 40, StatusNone, Misses, StatusNone, 40, missed, next},
        {ScenePoisonMagic, 40, StatusParalysis, Takes, StatusPoison, 36, poisoned, next},
        {ScenePoisonMagic, 40, StatusSleep, Takes, StatusPoison, 36, poisoned, next},
        {ScenePoisonMagic, 40, StatusSleep, Misses, StatusSleep, 40, no_effect, next},
        {ScenePoisonMagic, 40, StatusPoison, Takes, StatusPoison, 36, poisoned, next},
        {ScenePoisonMagic, 4, StatusNone, Takes, StatusPoison, 0, poisoned, next},
        {ScenePoisonMagic, 3, StatusNone, Takes, StatusNone, 3, short_mp, SceneCommandMenu},
        {ScenePoisonMagic, 3, StatusParalysis, Takes, StatusParalysis, 3, no_effect, next},
        {SceneParalysisMagic, 40, StatusNone, Takes, StatusParalysis, 33, paralysed, next},
        {SceneParalysisMagic, 40, StatusNone, Misses, StatusNone, 40, missed, next},
        {SceneParalysisMagic, 40, StatusPoison, Takes, StatusPoison, 33, no_effect, next},
        {SceneParalysisMagic, 40, StatusSleep, Misses, StatusSleep, 40, no_effect, next},
        {SceneParalysisMagic, 40, StatusParalysis, Takes, StatusParalysis, 33, paralysed, next},
        {SceneParalysisMagic, 6, StatusSleep, Takes, StatusSleep, 6, no_effect, next},
        {SceneParalysisMagic, 6, StatusNone, Takes, StatusNone, 6, short_mp, SceneCommandMenu},
        {SceneSleepMagic, 40, StatusNone, Takes, StatusSleep, 30, asleep, next},
        {SceneSleepMagic, 40, StatusParalysis, Takes, StatusParalysis, 30, no_effect, next},
        {SceneSleepMagic, 40, StatusSleep, Misses, StatusSleep, 40, missed, next},
        {SceneSleepMagic, 10, StatusNone, Takes, StatusSleep, 0, asleep, next},
        {SceneSleepMagic, 9, StatusNone, Misses, StatusNone, 9, short_mp, SceneCommandMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.cast << " mp " << c.mp << " status " << c.before << " roll "
                                        << c.roll);
        start_battle(0);
        battle.hero_mp = c.mp;
        // Set after start_battle, so that the new battle cannot overwrite it.
        battle.enemy_status = c.before;
        seed_giving(10000, c.roll);
        run(c.cast);
        // Holds for the rows with short MP too: the roll is stored before the cast is refused.
        EXPECT_EQ(battle.last_roll, c.roll);
        EXPECT_EQ(battle.hero_mp, c.mp_after) << "paid in the cast";
        // The result screen is drawn again while it waits for Z. Its line must not change once the
        // status has been applied, so a second frame has to match the first.
        for (int repeat = 0; repeat < 2; ++repeat) {
            EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, c.line}}));
            EXPECT_EQ(battle.enemy_status, c.after);
        }
        frame(KeyHold{}.held(KeyZ));
        EXPECT_EQ(scene, result_screen_of(c.cast)) << "waits for a fresh Z";
        press_z();
        EXPECT_EQ(scene, c.after_z);
    }
}

// Unlike the hero's poison, no enemy spell in this table replaces another status: poison on a
// sleeping hero leaves him asleep.
TEST_F(Spells, EnemyStatusSpellsReplacement) {
    struct Case {
        SceneCode cast;
        StatusEffect before;
        int roll;
        StatusEffect after;
        const char* line_1;
        const char* line_2;
    };
    const char* poison = "敵はどく魔法を唱えた";
    const char* paralysis = "敵はマヒ魔法を唱えた";
    const char* sleep = "敵はねむり魔法を唱えた";
    const char* no_effect = "しかしうまくきまらなかった";
    // The first line names the spell and the second tells the outcome. Another status takes
    // precedence over a miss, so sleep with a missing roll on a poisoned hero reports no effect.
    // With the same status the roll counts, and paralysis on a paralysed hero can report a miss.
    const Case cases[] = {
        {SceneEnemyPoisonMagic, StatusNone, Takes, StatusPoison, poison, "毒におかされてしまった"},
        {SceneEnemyPoisonMagic, StatusNone, Misses, StatusNone, poison, "攻撃ははずれた"},
        {SceneEnemyPoisonMagic, StatusSleep, Takes, StatusSleep, poison, no_effect},
        {SceneEnemyPoisonMagic, StatusPoison, Takes, StatusPoison, poison, "毒におかされてしまった"},
        {SceneEnemyParalysisMagic, StatusNone, Takes, StatusParalysis, paralysis, "マヒしてしまった"},
        {SceneEnemyParalysisMagic, StatusParalysis, Misses, StatusParalysis, paralysis, "攻撃ははずれた"},
        {SceneEnemyParalysisMagic, StatusPoison, Takes, StatusPoison, paralysis, no_effect},
        {SceneEnemySleepMagic, StatusNone, Takes, StatusSleep, sleep, "眠ってしまった"},
        {SceneEnemySleepMagic, StatusParalysis, Takes, StatusParalysis, sleep, no_effect},
        {SceneEnemySleepMagic, StatusPoison, Misses, StatusPoison, sleep, no_effect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.cast << " status " << c.before << " roll " << c.roll);
        start_battle(0);
        battle.hero_status = c.before;
        seed_giving(10000, c.roll);
        run(c.cast);
        EXPECT_EQ(battle.last_roll, c.roll);
        EXPECT_EQ(battle.hero_status, c.before) << "the cast sets nothing";
        EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, c.line_1}, {2, c.line_2}}));
        // The status is written by the result screen's frame, so a test that skipped this frame
        // would still find the old one.
        EXPECT_EQ(battle.hero_status, c.after);
        frame(KeyHold{}.held(KeyZ));
        EXPECT_EQ(scene, result_screen_of(c.cast));
        press_z();
        EXPECT_EQ(scene, SceneAfterEnemyAction);
    }
}

// The spell costs 5 MP and adds 5 attack. 9 MP pay for one cast and leave 4, one short of the
// next.
TEST_F(Spells, HeroAttackUpWithNineMpThenShort) {
    battle.hero_mp = 9;
    run(SceneAttackUp);
    EXPECT_EQ(battle.hero_attack, 75);
    EXPECT_EQ(battle.hero_mp, 4);
    std::vector<Draw> draws = frame(KeyHold{}.held(KeyZ));
    EXPECT_EQ(status_display_index(draws), 1);
    EXPECT_EQ(draws.back(), text(25, 350, "攻撃力があがった")) << "banner order: the line comes last";
    EXPECT_EQ(scene, SceneAttackUpResult);
    press_z();
    EXPECT_EQ(scene, SceneAfterHeroAction);

    // No new battle is started, so the second cast meets the 4 MP and the raised attack left by
    // the first.
    run(SceneAttackUp);
    EXPECT_EQ(battle.hero_attack, 75);
    EXPECT_EQ(battle.hero_mp, 4);
    draws = frame(KeyHold{}.held(KeyZ));
    EXPECT_EQ(draws.back(), text(25, 350, "MPが足りない"));
    // Short MP waits for a fresh Z here as well, unlike in the defence spell's test below.
    EXPECT_EQ(scene, SceneAttackUpResult);
    press_z();
    EXPECT_EQ(scene, SceneCommandMenu);
}

TEST_F(Spells, DefenceUpPassesOnAHeldZOnlyAfterShortMp) {
    battle.hero_mp = 5;
    run(SceneDefenceUp);
    EXPECT_EQ(battle.hero_defence, 25);
    EXPECT_EQ(battle.hero_mp, 0);
    std::vector<Draw> draws = frame(KeyHold{}.held(KeyZ));
    EXPECT_EQ(message_lines(draws), (std::vector<Line>{{1, "防御力があがった"}}));
    EXPECT_EQ(status_display_index(draws), 2) << "message order: the line before the status display";
    EXPECT_EQ(scene, SceneDefenceUpResult);
    press_z();
    EXPECT_EQ(scene, SceneAfterHeroAction);

    run(SceneDefenceUp);
    EXPECT_EQ(battle.hero_defence, 25);
    // With short MP the held Z is enough to pass, so this single frame both draws the line and
    // returns to the menu.
    draws = frame(KeyHold{}.held(KeyZ));
    EXPECT_EQ(message_lines(draws), (std::vector<Line>{{1, "MPが足りない"}}));
    EXPECT_EQ(scene, SceneCommandMenu);
}

// Each cast adds 5, so two rounds give 10. The additions go to the values in battle, while hero
// and enemy_table keep the base values that the next setup starts from.
TEST_F(Spells, StrengtheningStacksAndTheNextBattleStartsFromTheRoll) {
    for (int cast = 0; cast < 2; ++cast) {
        run(SceneAttackUp);
        run(SceneEnemyAttackUp);
        run(SceneEnemyDefenceUp);
    }
    EXPECT_EQ(battle.hero_attack, hero.attack + 10);
    EXPECT_EQ(battle.hero_mp, hero.max_mp - 10);
    EXPECT_EQ(battle.enemy_attack, enemy_table[0].attack + 10);
    EXPECT_EQ(battle.enemy_defence, enemy_table[0].defence + 10);
    run(SceneBattleSetup);
    EXPECT_EQ(battle.hero_attack, hero.attack);
    EXPECT_EQ(battle.enemy_attack, enemy_table[0].attack);
    EXPECT_EQ(battle.enemy_defence, enemy_table[0].defence);
}

TEST_F(Spells, EnemyStrengtheningLinesAndNoDraw) {
    struct Case {
        SceneCode cast;
        const char* line_1;
        const char* line_2;
    };
    const Case cases[] = {
        {SceneEnemyAttackUp, "敵は攻撃強化魔法を唱えた", "敵の攻撃力が上がった"},
        {SceneEnemyDefenceUp, "敵は防御強化魔法を唱えた", "敵の防御力が上がった"},
    };
    for (const Case& c : cases) {
        crt_srand(5);
        // The first number of seed 5 is noted and the generator rewound. If the cast drew a
        // number, the comparison after it would see the second one.
        const int first_draw = crt_rand();
        crt_srand(5);
        run(c.cast);
        EXPECT_EQ(crt_rand(), first_draw);
        // The rows share one battle without a restart, which is harmless because these lines do
        // not depend on the values raised.
        EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, c.line_1}, {2, c.line_2}}));
        frame(KeyHold{}.held(KeyZ));
        EXPECT_EQ(scene, result_screen_of(c.cast));
        press_z();
        EXPECT_EQ(scene, SceneAfterEnemyAction);
    }
}
