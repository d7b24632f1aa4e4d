// The enemy's choice of action and its attack, herb, defence, attack magic and heal magic.
#include "actions_fixture.h"
#include "enemy_choice.h"
#include "winbase.h"

// Crosses each mode with each draw. The mode rows fit one rule: desperate means enemy HP below 20
// and also below the hero's. So 19 against 19 and 20 against 500 stay normal, while 19 against 20
// is desperate.
TEST(EnemyChoice, DrawsLookedUpInTheModesTable) {
    struct Mode {
        int enemy_hp;
        int hero_hp;
        bool desperate;
    };
    const Mode modes[] = {
        {19, 19, false}, {20, 500, false}, {300, 1, false}, {19, 20, true}, {-3, 500, true}, {0, 1, true},
    };
    struct Case {
        int draw;
        SceneCode normal;
        SceneCode desperate;
    };
    // Draws are remainders modulo 31, so 0 to 30. The rows stand on both sides of each point where
    // a column changes, such as 4 and 5 in the normal column or 2 and 3 in the desperate one.
    const Case cases[] = {
        {0, SceneEnemyAttack, SceneEnemyAttack},
        {2, SceneEnemyAttack, SceneEnemyAttack},
        {3, SceneEnemyAttack, SceneEnemyDefend},
        {4, SceneEnemyAttack, SceneEnemyDefend},
        {5, SceneEnemyDefend, SceneEnemyDefend},
        {6, SceneEnemyDefend, SceneEnemyHerb},
        {7, SceneEnemyDefend, SceneEnemyHerb},
        {8, SceneEnemyHerb, SceneEnemyHerb},
        {10, SceneEnemyHerb, SceneEnemyHerb},
        {11, SceneEnemyAttackMagic, SceneEnemyAttackMagic},
        {13, SceneEnemyAttackMagic, SceneEnemyAttackMagic},
        {14, SceneEnemyAttackMagic, SceneEnemyHealMagic},
        {15, SceneEnemyAttackMagic, SceneEnemyHealMagic},
        {16, SceneEnemyHealMagic, SceneEnemyHealMagic},
        {17, SceneEnemyHealMagic, SceneEnemyHealMagic},
        {18, SceneEnemyPoisonMagic, SceneEnemyPoisonMagic},
        {21, SceneEnemyPoisonMagic, SceneEnemyPoisonMagic},
        {22, SceneEnemyParalysisMagic, SceneEnemyParalysisMagic},
        {24, SceneEnemyParalysisMagic, SceneEnemyParalysisMagic},
        {25, SceneEnemySleepMagic, SceneEnemySleepMagic},
        {27, SceneEnemySleepMagic, SceneEnemySleepMagic},
        {28, SceneEnemyAttackUp, SceneEnemyAttackUp},
        {29, SceneEnemyAttackUp, SceneEnemyAttackUp},
        {30, SceneEnemyDefenceUp, SceneEnemyDefenceUp},
    };
    for (const Mode& mode : modes) {
        for (const Case& c : cases) {
            const unsigned seed = seed_giving(31, c.draw);
            // Throws the first draw away and remembers the second. After reseeding, the choice
            // must use up exactly the first, so that the generator then gives the remembered one.
            crt_srand(seed);
            crt_rand();
            const int next_draw = crt_rand();
            crt_srand(seed);
            // No row expects this value, so a choice that left the scene alone would fail.
            SceneCode scene = SceneEnemyDecide;
            choose_enemy_action(mode.enemy_hp, mode.hero_hp, &scene);
            EXPECT_EQ(scene, mode.desperate ? c.desperate : c.normal)
                << "draw " << c.draw << " enemy " << mode.enemy_hp << " hero " << mode.hero_hp;
            EXPECT_EQ(crt_rand(), next_draw) << "one draw per choice";
        }
    }
}

class EnemyActions : public ActionsTest {};

TEST_F(EnemyActions, DecideFrameChoosesWithoutTouchingTheStoredRollOrDrawingALine) {
    battle.last_roll = 4321;
    // Leaves the generator seeded so that the frame below draws 30, the defence-up row of the
    // table above.
    seed_giving(31, 30);
    const std::vector<Draw> draws = run(SceneEnemyDecide);
    EXPECT_EQ(scene, SceneEnemyDefenceUp);
    EXPECT_EQ(battle.last_roll, 4321);
    EXPECT_TRUE(message_lines(draws).empty());
    EXPECT_EQ(status_display_index(draws), 1);
}

// The rows fit this sum: 30 + roll % margin, doubled when the roll is a multiple of 7 and, for the
// plain attack, halved while the hero guards; a margin of 0 or less misses. With margin 1, guard
// up and roll 49, that is 30, then 60, then 30. Attack magic with margin 3 and roll 7 gives 31,
// doubled to 62.
TEST_F(EnemyActions, AttackAndAttackMagicDamage) {
    struct Case {
        SceneCode action;
        int margin;  // enemy attack - hero defence
        int guard;
        int roll;
        int damage;  // 0: missed
        const char* line_1;
    };
    const char* attack = "敵は通常攻撃した";
    const char* magic = "敵は攻撃魔法を唱えた";
    const Case cases[] = {
        {SceneEnemyAttack, 1, 0, 43, 30, attack},     {SceneEnemyAttack, 1, 0, 49, 60, attack},
        {SceneEnemyAttack, 1, 1, 43, 15, attack},     {SceneEnemyAttack, 1, 1, 49, 30, attack},
        {SceneEnemyAttack, 2, 1, 1, 15, attack},  // base 31 halves to 15
        {SceneEnemyAttack, 40, 0, 0, 60, attack},     {SceneEnemyAttack, 40, 1, 0, 30, attack},
        {SceneEnemyAttack, 40, 0, 80, 30, attack},  // a multiple of the margin
        {SceneEnemyAttack, 0, 0, 43, 0, attack},      {SceneEnemyAttack, -5, 1, 43, 0, attack},
        {SceneEnemyAttackMagic, 1, 1, 43, 31, magic},  // margin 3, the guard does not count
        {SceneEnemyAttackMagic, 1, 0, 44, 32, magic}, {SceneEnemyAttackMagic, 1, 0, 63, 60, magic},
        {SceneEnemyAttackMagic, 1, 0, 7, 62, magic},  {SceneEnemyAttackMagic, 0, 0, 43, 0, magic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.action << " margin " << c.margin << " roll " << c.roll);
        start_battle(1);
        // Worked back from the enemy's attack, so the margin holds whatever numbers the enemy row
        // has.
        battle.hero_defence = battle.enemy_attack - c.margin;
        battle.hero_guard = c.guard;
        // Low enough for hits to pass zero: 20 - 62 leaves -42.
        battle.hero_hp = 20;
        // The generator gives no negative number, so a match below proves that this run stored its
        // roll.
        battle.last_roll = -1;
        seed_giving(10000, c.roll);
        run(c.action);
        EXPECT_EQ(battle.last_roll, c.roll);
        EXPECT_EQ(battle.hero_hp, 20 - c.damage) << "no lower limit";
        const std::string line_2 = c.damage == 0 ? "攻撃ははずれた" : std::to_string(c.damage) + "のダメージを受けた";
        const std::vector<Draw> draws = frame();
        EXPECT_EQ(message_lines(draws), (std::vector<Line>{{1, c.line_1}, {2, line_2}}));
        // Two more draws come before the enemy's name than in the decide frame, as many as there
        // are message lines.
        EXPECT_EQ(status_display_index(draws), 3);
        // Z held from an earlier frame must not end the message; it takes a fresh press.
        frame(KeyHold{}.held(KeyZ));
        EXPECT_NE(scene, SceneAfterEnemyAction);
        press_z();
        EXPECT_EQ(scene, SceneAfterEnemyAction);
    }
}

// The cap is the maximum HP of enemy row 1, 200 here. Reaching it exactly already counts as full:
// 149 + 50 = 199 reports the amount, 150 + 50 = 200 reports full HP. Negative HP is healed from
// where it stands, so -5 becomes 45, not 50.
TEST_F(EnemyActions, HerbAndHealMagicCapAtTheRowsMaximum) {
    struct Case {
        SceneCode action;
        int hp;
        int hp_after;
        const char* line_1;
        const char* line_2;
    };
    const Case cases[] = {
        {SceneEnemyHerb, 149, 199, "敵は薬草を使った", "敵が50回復した"},
        {SceneEnemyHerb, 150, 200, "敵は薬草を使った", "敵の体力が満タンになった"},
        {SceneEnemyHerb, 180, 200, "敵は薬草を使った", "敵の体力が満タンになった"},
        {SceneEnemyHerb, 200, 200, "敵は薬草を使った", "敵の体力が満タンになった"},
        {SceneEnemyHerb, -5, 45, "敵は薬草を使った", "敵が50回復した"},
        {SceneEnemyHealMagic, 99, 199, "敵は回復魔法を唱えた", "100回復した"},
        {SceneEnemyHealMagic, 100, 200, "敵は回復魔法を唱えた", "体力が満タンになった"},
        {SceneEnemyHealMagic, 150, 200, "敵は回復魔法を唱えた", "体力が満タンになった"},
        {SceneEnemyHealMagic, -5, 95, "敵は回復魔法を唱えた", "100回復した"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.action << " hp " << c.hp);
        start_battle(1);
        battle.enemy_hp = c.hp;
        // This draw must still be the next one after the action, which shows that healing takes
        // nothing from the generator.
        crt_srand(3);
        const int first_draw = crt_rand();
        crt_srand(3);
        run(c.action);
        EXPECT_EQ(battle.enemy_hp, c.hp_after);
        EXPECT_EQ(crt_rand(), first_draw) << "no draw";
        EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, c.line_1}, {2, c.line_2}}));
        press_z();
        EXPECT_EQ(scene, SceneAfterEnemyAction);
    }
}

TEST_F(EnemyActions, DefencePassesOnWhileZIsDown) {
    std::vector<Draw> draws = run(SceneEnemyDefend);
    EXPECT_EQ(battle.enemy_guard, 1);
    EXPECT_EQ(message_lines(draws), (std::vector<Line>{{1, "敵は防御した"}}));
    EXPECT_EQ(scene, SceneEnemyDefend) << "waits while Z is up";
    // Each run sets the scene back to defending first, so the result does not depend on where the
    // previous frame left it.
    run(SceneEnemyDefend, KeyHold{}.held(KeyZ));
    EXPECT_EQ(scene, SceneAfterEnemyAction) << "a Z held from before passes";
    run(SceneEnemyDefend, KeyHold{}.pressed(KeyZ));
    EXPECT_EQ(scene, SceneAfterEnemyAction);
}
