/*
 * Checks the numbers a battle is built from, then that the scenes carry those numbers into play
 * unchanged. The plain tests call the roll, damage and table functions directly, while the
 * EnemyTable and BattleSetup fixtures step real scene handlers over a loaded game and compare the
 * battle state with the table row. Hero rolls, stored rolls and attack scenes draw from one shared
 * generator, so a test that depends on a draw seeds first and then keeps its calls in a fixed
 * order. An extra draw anywhere in between shifts the later expected values.
 */
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "actions_fixture.h"
#include "battle_data.h"
#include "kit.h"
#include "text.h"
#include "winbase.h"

namespace {
HeroStats roll() {
    HeroStats hero{};
    // The function fills five separate integers, passed in the order in which the aggregates in
    // these tests list them: HP, MP, attack, magic, defence.
    roll_hero_stats(&hero.max_hp, &hero.max_mp, &hero.attack, &hero.magic, &hero.defence);
    return hero;
}

// The hero that five further draws of a generator in its start state make, skipping `skip` draws.
HeroStats hero_from_draws(int skip) {
    // Seeding here restarts the shared generator, so the hero under test must be rolled before
    // this is called. Skipping 5 gives the second hero of a run, because one hero uses five draws.
    crt_srand(1);
    for (int i = 0; i < skip; ++i) crt_rand();
    int draw[5];
    for (int& value : draw) value = crt_rand();
    return HeroStats{750 + draw[0] % 100, 30 + draw[1] % 20, 60 + draw[2] % 20, 30 + draw[3] % 20, 10 + draw[4] % 20};
}

void expect_hero(const HeroStats& hero, const HeroStats& expected) {
    EXPECT_EQ(hero.max_hp, expected.max_hp);
    EXPECT_EQ(hero.max_mp, expected.max_mp);
    EXPECT_EQ(hero.attack, expected.attack);
    EXPECT_EQ(hero.magic, expected.magic);
    EXPECT_EQ(hero.defence, expected.defence);
}
}  // namespace

TEST(HeroRoll, FirstHeroOfARunAndTheNextFromTheFollowingDraws) {
    crt_srand(1);
    expect_hero(roll(), HeroStats{791, 37, 74, 30, 19});
    // Rolled in a statement of its own: argument evaluation order is unspecified, and
    // hero_from_draws reseeds the generator. If it ran first, this roll would start from the wrong
    // draw.
    const HeroStats second = roll();
    expect_hero(second, hero_from_draws(5));
}

TEST(HeroRoll, StaysInItsRanges) {
    crt_srand(7);
    for (int i = 0; i < 2000; ++i) {
        const HeroStats hero = roll();
        // The bounds follow from the remainders: max_hp is 750 plus a draw modulo 100, so 750 to
        // 849, and the other four add a draw modulo 20 to their base. ASSERT stops at the first
        // bad hero instead of reporting up to 2000.
        ASSERT_TRUE(hero.max_hp >= 750 && hero.max_hp <= 849);
        ASSERT_TRUE(hero.max_mp >= 30 && hero.max_mp <= 49);
        ASSERT_TRUE(hero.attack >= 60 && hero.attack <= 79);
        ASSERT_TRUE(hero.magic >= 30 && hero.magic <= 49);
        ASSERT_TRUE(hero.defence >= 10 && hero.defence <= 29);
    }
}

TEST(StoredRoll, OneDrawReducedByItsModulus) {
    crt_srand(1);  // draws 41, 18467, 6334
    int last_roll = -1;
    store_roll(&last_roll);
    EXPECT_EQ(last_roll, 41);
    // Without a second argument the draw is reduced modulo 10000, so 18467 becomes 8467. The first
    // draw, 41, is below the modulus and is stored whole. With 100 given, 6334 becomes 34.
    store_roll(&last_roll);
    EXPECT_EQ(last_roll, 8467);
    store_roll(&last_roll, 100);
    EXPECT_EQ(last_roll, 34);
}

TEST(DamageFormula, Cases) {
    struct Case {
        int margin;
        int roll;
        int guard;
        int damage;
    };
    // The rows fit damage = 30 + roll % margin, doubled when 7 divides the roll, then halved when
    // guarding. For margin 2, roll 7 and guard 1 this is 30 + 1 = 31, doubled to 62, halved to 31.
    // For margin 50, roll 9999 and guard 1, 79 / 2 truncates to 39.
    const Case cases[] = {
        {5, 0, 0, 60},     {5, 0, 1, 30},      // roll 0: critical with no spread
        {1, 1, 0, 30},     {1, 1, 1, 15},      // margin 1: no spread
        {1, 14, 0, 60},    {1, 9998, 0, 30},   // 9998 mod 7 is 2
        {5, 7, 0, 64},     {5, 7, 1, 32},      // critical, spread 2
        {5, 14, 0, 68},    {50, 9999, 0, 79},  // 9999 mod 7 is 3, spread 49
        {50, 9999, 1, 39}, {2, 7, 1, 31},      // halved after doubling, truncated
    };
    for (const Case& c : cases) {
        EXPECT_EQ(battle_damage(c.margin, c.roll, c.guard), c.damage)
            << "margin " << c.margin << " roll " << c.roll << " guard " << c.guard;
    }
}

TEST(EnemyTableFill, EachRowGetsANameThatFitsAndKeepsItsPicture) {
    EnemySpec table[EnemyCount];
    // Filling with a nonzero byte means a name that is not written, or is written without its
    // terminator, cannot pass by luck as it would in zeroed memory. The picture gets a marker
    // value that must survive the fill.
    std::memset(table, 0x7f, sizeof table);
    for (EnemySpec& spec : table) spec.picture = 1234;
    fill_enemy_table(table);
    std::set<std::string> names;
    for (int row = 0; row < EnemyCount; ++row) {
        SCOPED_TRACE(row);
        // Shown in a 20-byte battle name and drawn by the status display: at most 16 bytes, terminated.
        const char* name = table[row].name;
        // This has to be a fatal check and come first: strlen on an unterminated name would read
        // past the array.
        ASSERT_NE(std::memchr(name, '\0', sizeof table[row].name), nullptr);
        EXPECT_GT(std::strlen(name), 0u);
        EXPECT_LE(std::strlen(name), 16u);
        // The insert reports false for a name already in the set. Names must be unique because
        // each row's picture file is found by its name.
        EXPECT_TRUE(names.insert(sjis_to_utf8(name)).second) << "two rows named " << sjis_to_utf8(name);
        EXPECT_EQ(table[row].picture, 1234) << "the pictures are loaded afterwards";
    }
}

class EnemyTable : public ActionsTest {
  protected:
    // One frame of the current scene and the texts and pictures it drew.
    std::vector<std::string> frame_contents() {
        std::vector<std::string> contents;
        for (const Draw& draw : frame()) contents.push_back(draw.what);
        return contents;
    }
};

TEST_F(EnemyTable, EveryRowsPictureIsTheFileNamedAfterIt) {
    for (int row = 0; row < EnemyCount; ++row) {
        SCOPED_TRACE(row);
        const std::string file = "image\\" + sjis_to_utf8(enemy_table[row].name) + ".btr";
        EXPECT_EQ(sjis_to_utf8(enemy_picture_paths[row]), file);
        // Drops whatever was drawn earlier, so that the comparison below sees exactly one draw.
        take_pending_draws();
        kit_draw_image(0, 0, enemy_table[row].picture, 1);
        EXPECT_EQ(take_pending_draws(), std::vector<Draw>{picture(0, 0, file)}) << "the picture loaded at start-up";
    }
}

TEST_F(EnemyTable, AGamesFourBattlesMeetRowsZeroToThreeInOrder) {
    // As the reset leaves a game: the first enemy, the hub's arrow on the next battle.
    battle.enemy_index = 0;
    // Each pass walks one battle through the scenes: hub, setup, encounter, victory and back. The
    // test never advances enemy_index itself, so meeting the next row proves that the game does so
    // between battles.
    scene = SceneInterval;
    menu_cursor = 1;
    for (int row = 0; row < BattlesPerGame; ++row) {
        SCOPED_TRACE(row);
        const EnemySpec& enemy = enemy_table[row];
        const std::string name = sjis_to_utf8(enemy.name);
        frame(KeyHold{}.pressed(KeyZ));
        ASSERT_EQ(scene, SceneBattleSetup);
        frame();
        ASSERT_EQ(scene, SceneEncounter);
        EXPECT_EQ(message_lines(frame()), (std::vector<Line>{{1, name + "があらわれた"}}));
        EXPECT_EQ(battle.enemy_hp, enemy.max_hp);
        EXPECT_EQ(battle.enemy_attack, enemy.attack);
        EXPECT_EQ(battle.enemy_defence, enemy.defence);
        EXPECT_EQ(battle.enemy_resistance, enemy.resistance);

        // The first turn's status display: the row's name, its full HP and its picture.
        scene = SceneCommandMenu;
        const std::vector<std::string> shown = frame_contents();
        const std::string hp = "ＨＰ　" + std::to_string(enemy.max_hp) + "／" + std::to_string(enemy.max_hp);
        for (const std::string& expected : {name, hp, "image\\" + name + ".btr"}) {
            EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end()) << expected;
        }

        // Skips the fight: with the enemy at 0 HP, the scene that follows a hero action must
        // choose victory.
        battle.enemy_hp = 0;
        scene = SceneAfterHeroAction;
        frame();
        ASSERT_EQ(scene, SceneVictory);
        frame(KeyHold{}.pressed(KeyZ));
        // Points the hub's arrow at the next battle again for the following pass. After the fourth
        // win the scene is SceneCleared instead, and the value is not used.
        menu_cursor = 1;
    }
    EXPECT_EQ(scene, SceneCleared) << "rows 4 to 6 are never fought";
    // The first and the last demon lord of a game.
    EXPECT_EQ(sjis_to_utf8(enemy_table[0].name), "マモン");
    EXPECT_EQ(enemy_table[0].max_hp, 100);
    EXPECT_EQ(sjis_to_utf8(enemy_table[3].name), "アスタロト");
    EXPECT_EQ(enemy_table[3].max_hp, 600);
}

TEST_F(EnemyTable, EveryFoughtRowLeavesBothSidesAHitAndTheStatusSpellsAChance) {
    // The heroes at the ends of the roll's ranges.
    const HeroStats heroes[] = {{750, 30, 60, 30, 29}, {849, 49, 79, 49, 10}};
    constexpr int Roll = 1234;  // not a multiple of 7: no critical hit
    // The first hero has the lowest attack and magic with the highest defence, which gives the
    // smallest margin in both directions. The second has the reverse, which gives the largest.
    for (const HeroStats& rolled : heroes) {
        for (int row = 0; row < BattlesPerGame; ++row) {
            SCOPED_TRACE(testing::Message() << "row " << row << " hero attack " << rolled.attack);
            const EnemySpec& enemy = enemy_table[row];
            hero = rolled;
            battle.enemy_index = row;
            run(SceneBattleSetup);

            // Each normal attack's margin is the attacker's attack over the defender's defence.
            seed_giving(10000, Roll);
            run(SceneHeroAttack);
            // For row 2 and the first hero the margin is 60 - 20 = 40. 1234 % 40 is 34, so the hit
            // takes 64 and leaves 336 of 400 HP. The next check holds for any positive margin,
            // since an unguarded hit takes at least 30.
            EXPECT_EQ(battle.enemy_hp, enemy.max_hp - battle_damage(hero.attack - enemy.defence, Roll, 0));
            EXPECT_LE(battle.enemy_hp, enemy.max_hp - 30) << "a hit";
            seed_giving(10000, Roll);
            run(SceneEnemyAttack);
            EXPECT_EQ(battle.hero_hp, hero.max_hp - battle_damage(enemy.attack - hero.defence, Roll, 0));
            EXPECT_LE(battle.hero_hp, hero.max_hp - 30) << "a hit";

            // A status spell misses on a roll that the hero's magic over the row's resistance divides.
            const int divisor = hero.magic - enemy.resistance;
            // A zero or negative divisor would leave no usable remainder. The remainder-1 case
            // below needs even more, a divisor of at least 2, because 1 divides both rolls.
            ASSERT_GE(divisor, 1);
            // With magic 30 and resistance 20 the divisor is 10: a roll of 70 misses and 71
            // poisons. Both statuses are cleared on each pass so that the value read comes from
            // the spell just cast.
            for (int remainder : {0, 1}) {
                battle.enemy_status = StatusNone;
                battle.hero_status = StatusNone;
                seed_giving(10000, 7 * divisor + remainder);
                run(ScenePoisonMagic);
                frame();
                EXPECT_EQ(battle.enemy_status, remainder == 0 ? StatusNone : StatusPoison);
                seed_giving(10000, 7 * divisor + remainder);
                run(SceneEnemyPoisonMagic);
                frame();
                EXPECT_EQ(battle.hero_status, remainder == 0 ? StatusNone : StatusPoison) << "the same two values";
            }
        }
    }
}

class BattleSetup : public SceneTest {};

TEST_F(BattleSetup, LoadsTheRowAndTheHeroAndDrawsOnlyTheBackground) {
    hero = HeroStats{800, 40, 70, 35, 20};
    // Fills the whole state with junk, so a field that setup forgets to load, such as hero_magic
    // or enemy_attack, shows up as a wrong number rather than a plausible zero.
    std::memset(&battle, 0x55, sizeof battle);
    // The end of a lost fight against row 0: guarded, poisoned, buffed, gauge full.
    battle.hero_hp = 1;
    battle.hero_mp = 0;
    battle.hero_attack = 90;
    battle.enemy_guard = 1;
    battle.hero_guard = 1;
    battle.hero_status = StatusSleep;
    battle.enemy_status = StatusPoison;
    battle.special_gauge = 30;
    battle.last_roll = 4321;
    battle.enemy_index = 2;
    scene = SceneBattleSetup;
    menu_cursor = 3;

    const std::vector<Draw> draws = run_handler(scene_battle_setup);

    EXPECT_EQ(scene, SceneEncounter);
    EXPECT_EQ(sjis_to_utf8(battle.enemy_name), "アスモデウス");
    EXPECT_EQ(battle.enemy_hp, 400);
    EXPECT_EQ(battle.enemy_attack, 70);
    EXPECT_EQ(battle.enemy_defence, 20);
    EXPECT_EQ(battle.enemy_resistance, 20);
    EXPECT_EQ(battle.hero_hp, 800);
    EXPECT_EQ(battle.hero_mp, 40);
    // The raised attack of 90 does not carry over: it is read afresh from the hero, as are HP, MP,
    // magic and defence.
    EXPECT_EQ(battle.hero_attack, 70);
    EXPECT_EQ(battle.hero_magic, 35);
    EXPECT_EQ(battle.hero_defence, 20);
    EXPECT_EQ(battle.special_gauge, 0);
    EXPECT_EQ(battle.hero_guard, 0);
    EXPECT_EQ(battle.enemy_guard, 0);
    EXPECT_EQ(battle.hero_status, StatusNone);
    EXPECT_EQ(battle.enemy_status, StatusNone);
    // These three are outside setup's job and must come through untouched. enemy_index matters
    // most, since it selects the row being loaded.
    EXPECT_EQ(battle.last_roll, 4321);
    EXPECT_EQ(battle.enemy_index, 2);
    EXPECT_EQ(menu_cursor, 3);
    EXPECT_EQ(draws, std::vector<Draw>{picture(0, 0, "image\\battle_back.btr")});
}

TEST_F(BattleSetup, ResetRollsTheNextHeroAndGoesBackToTheFirstEnemy) {
    crt_srand(1);
    hero = roll();  // the run's first hero
    scene = SceneReset;
    menu_cursor = 4;
    battle = BattleState{};
    battle.enemy_index = 3;
    battle.hero_guard = 1;
    battle.enemy_guard = 1;
    battle.last_roll = 77;
    battle.special_gauge = 12;

    const std::vector<Draw> draws = run_handler(scene_reset);

    EXPECT_EQ(scene, SceneTitle);
    EXPECT_EQ(menu_cursor, 0);
    EXPECT_EQ(battle.enemy_index, 0);
    EXPECT_EQ(battle.hero_guard, 0);
    EXPECT_EQ(battle.enemy_guard, 0);
    // Reset leaves the last roll and the gauge alone. The gauge is cleared later, when the next
    // battle is set up.
    EXPECT_EQ(battle.last_roll, 77);
    EXPECT_EQ(battle.special_gauge, 12);
    EXPECT_TRUE(draws.empty());
    // Reset must take exactly the five draws after the first hero's. The expected hero is computed
    // last because doing so reseeds the generator.
    expect_hero(hero, hero_from_draws(5));
}
