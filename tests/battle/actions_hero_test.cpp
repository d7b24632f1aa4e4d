// The hero's attack, defence, herb, attack magic and heal magic.
#include "actions_fixture.h"
#include "winbase.h"

// Plays the hero's own actions and checks the HP and MP they leave, the line they draw and the
// scene that follows. A test sets fields of the shared battle state, run plays the action scene, a
// frame draws its result, and a press of Z moves on. That order matters, because battle and scene
// carry over from one call to the next.
class HeroActions : public ActionsTest {};

TEST_F(HeroActions, NormalAttackDamageAndItsResultLine) {
    struct Case {
        int margin;
        int guard;
        int roll;
        int damage;
    };
    // Damage is 30 plus the roll's remainder by the margin, doubled on a critical and halved by a
    // guard. Margin 5 with roll 7 gives 30 + 2 = 32, doubled to 64, and the guard brings it back
    // to 32. Margin 2 with roll 1 gives 31, whose half is cut to 15.
    const Case cases[] = {
        {40, 0, 1234, 64},                                                 // 1234 % 40 = 34, not critical
        {40, 1, 1234, 32}, {25, 0, 0, 60},                                 // roll 0: critical, remainder 0
        {25, 1, 0, 30},    {1, 0, 43, 30}, {1, 1, 43, 15}, {5, 0, 7, 64},  // critical, remainder 2
        {5, 1, 7, 32},     {2, 1, 1, 15},                                  // base 31 guarded truncates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "margin " << c.margin << " guard " << c.guard << " roll " << c.roll);
        start_battle(0);
        battle.hero_attack = battle.enemy_defence + c.margin;
        battle.enemy_guard = c.guard;
        // Seed right before run, since a draw in between would hand the scene a different roll.
        seed_giving(10000, c.roll);
        run(SceneHeroAttack);
        EXPECT_EQ(battle.last_roll, c.roll);
        EXPECT_EQ(battle.enemy_hp, 100 - c.damage);
        ASSERT_EQ(scene, SceneHeroAttackResult);
        EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, std::to_string(c.damage) + "のダメージ"}}));
        EXPECT_EQ(scene, SceneHeroAttackResult);
        press_z();
        EXPECT_EQ(scene, SceneAfterHeroAction);
    }
}

// A margin of 0 misses, while the margin of 1 in the damage table still hits. A remainder by 0 is
// undefined, so the miss has to be settled before the damage is worked out.
TEST_F(HeroActions, AttacksMissWhenTheEnemyDefenceReachesTheAttack) {
    for (SceneCode action : {SceneHeroAttack, SceneAttackMagic}) {
        start_battle(0);
        battle.hero_attack = battle.enemy_defence;
        // A remainder of a non-negative draw cannot be -1, so this value survives only if no roll
        // was stored.
        battle.last_roll = -1;
        run(action);
        EXPECT_NE(battle.last_roll, -1) << "the roll is stored all the same";
        EXPECT_EQ(battle.enemy_hp, 100);
        EXPECT_EQ(battle.hero_mp, 40) << "nothing paid";
        EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, "攻撃ははずれた"}}));
        press_z();
        EXPECT_EQ(scene, SceneAfterHeroAction);
    }
}

// MP equal to the cost of 3 is enough. Margin and roll match the first damage rows, where the
// guard halves 64 to 32; magic keeps the 64.
TEST_F(HeroActions, AttackMagicWithExactlyTheCostHitsAGuardingEnemyUndivided) {
    battle.hero_mp = 3;
    battle.enemy_guard = 1;
    battle.hero_attack = battle.enemy_defence + 40;
    seed_giving(10000, 1234);
    run(SceneAttackMagic);
    EXPECT_EQ(battle.hero_mp, 0);
    EXPECT_EQ(battle.enemy_hp, 100 - 64);
    const std::vector<Draw> draws = frame();
    EXPECT_EQ(message_lines(draws), (std::vector<Line>{{1, "敵に64のダメージ"}}));
    EXPECT_EQ(draws[status_display_index(draws) + 4], text(475, 250, "ＭＰ　0／40"));
    press_z();
    EXPECT_EQ(scene, SceneAfterHeroAction);
}

TEST_F(HeroActions, AttackMagicOneMpShortStillRollsAndReturnsToTheMenu) {
    battle.hero_mp = 2;
    crt_srand(77);
    const int expected_roll = crt_rand() % 10000;
    // Reseeding rewinds the generator, so the scene draws the very number just predicted.
    crt_srand(77);
    run(SceneAttackMagic);
    EXPECT_EQ(battle.last_roll, expected_roll);
    EXPECT_EQ(battle.hero_mp, 2);
    EXPECT_EQ(battle.enemy_hp, 100);
    EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, "MPが足りない"}}));
    frame(KeyHold{}.held(KeyZ));
    EXPECT_EQ(scene, SceneAttackMagicResult) << "a held Z does not pass";
    press_z();
    EXPECT_EQ(scene, SceneCommandMenu);
}

TEST_F(HeroActions, HealsAreCappedAndSayWhetherTheHpIsFull) {
    struct Case {
        SceneCode action;
        int mp;
        int hp;
        int hp_after;
        int mp_after;
        const char* line;
        SceneCode after_z;
    };
    // The herb adds 50 and the spell 100 for 1 MP, both capped at 800. 770 + 50 stops at 800, and
    // 750 + 50 lands on it exactly and gets the full line too. Negative HP is not raised to 0
    // first: -5 + 50 = 45.
    const Case cases[] = {
        {SceneHeroHerb, 40, 700, 750, 40, "50回復した", SceneAfterHeroAction},
        {SceneHeroHerb, 40, 770, 800, 40, "体力が満タンになった", SceneAfterHeroAction},
        {SceneHeroHerb, 40, 750, 800, 40, "体力が満タンになった", SceneAfterHeroAction},
        {SceneHeroHerb, 40, 800, 800, 40, "体力が満タンになった", SceneAfterHeroAction},
        {SceneHeroHerb, 40, -5, 45, 40, "50回復した", SceneAfterHeroAction},
        {SceneHealMagic, 1, 600, 700, 0, "100回復した", SceneAfterHeroAction},
        {SceneHealMagic, 1, 750, 800, 0, "体力が満タンになった", SceneAfterHeroAction},
        {SceneHealMagic, 40, -5, 95, 39, "100回復した", SceneAfterHeroAction},
        {SceneHealMagic, 0, 600, 600, 0, "MPが足りない", SceneCommandMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.action << " hp " << c.hp << " mp " << c.mp);
        start_battle(0);
        battle.hero_mp = c.mp;
        battle.hero_hp = c.hp;
        crt_srand(9);
        run(c.action);
        EXPECT_EQ(battle.hero_hp, c.hp_after);
        EXPECT_EQ(battle.hero_mp, c.mp_after);
        EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, c.line}}));
        press_z();
        EXPECT_EQ(scene, c.after_z);
        crt_srand(9);
        const int first_draw = crt_rand();
        crt_srand(9);
        // This run starts from the state the first one left, so the rows that had 1 MP now take
        // the refusal for lack of MP.
        run(c.action);
        EXPECT_EQ(crt_rand(), first_draw) << "heals draw no random number";
    }
}

TEST_F(HeroActions, DefenceGuardsAndWaitsForAFreshZ) {
    menu_cursor = 1;
    run(SceneCommandMenu, KeyHold{}.pressed(KeyZ));
    ASSERT_EQ(scene, SceneHeroDefend);
    // The Z that chose the entry is still down here; if it counted, the line would be gone after
    // one frame.
    std::vector<Draw> draws = frame(KeyHold{}.held(KeyZ));
    EXPECT_EQ(battle.hero_guard, 1);
    EXPECT_EQ(message_lines(draws), (std::vector<Line>{{1, "防御した"}}));
    EXPECT_EQ(status_display_index(draws), 2) << "background, line, then the status display";
    EXPECT_EQ(scene, SceneHeroDefend);
    press_z();
    EXPECT_EQ(scene, SceneAfterHeroAction);
    EXPECT_EQ(menu_cursor, 1) << "the next menu opens on defend";
}
