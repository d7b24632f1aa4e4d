/*
 * Checks the battle drawing functions by what they leave in the kit's pending records: text,
 * position, colour and order. Each test draws once or per case, then takes the pending list and
 * compares it whole, so an extra, missing or reordered draw fails. Nothing is presented in
 * between. Colour is not part of a Draw, so it is counted separately, and that has to happen
 * before the list is taken, because taking it clears the records.
 */
#include "battle_screen.h"
#include "actions_fixture.h"
#include "kit.h"

namespace {
std::vector<Draw> status_draws(const std::string& enemy, const std::string& enemy_hp, const std::string& hero_hp,
                               const std::string& hero_mp, const std::string& gauge, const std::vector<Draw>& icons,
                               const std::string& enemy_picture) {
    // Lists the draws in the order the display must make them: enemy name and HP, the hero's four
    // lines, the icons, then the enemy picture. The positions are fixed here, so callers vary only
    // the contents.
    std::vector<Draw> draws = {text(60, 50, enemy),     text(90, 70, enemy_hp),  text(430, 205, "勇者"),
                               text(475, 225, hero_hp), text(475, 250, hero_mp), text(475, 275, gauge)};
    draws.insert(draws.end(), icons.begin(), icons.end());
    draws.push_back(picture(300, 0, enemy_picture));
    return draws;
}
}  // namespace

class BattleScreen : public SceneTest {};

TEST_F(BattleScreen, StatusDisplayTextsPositionsAndOrder) {
    const int red = kit_get_color(255, 0, 0);  // not the kit's default, so a lost colour shows
    // The hero's status comes before the enemy's, and maxima come before current values: 791 and
    // 37 are the hero's limits, 640 and 12 what is left, 7 the gauge, then 200 and 150 for the
    // enemy. The screen shows them the other way round, as 150／200.
    draw_battle_status(enemy_table[1].name, StatusNone, StatusNone, 791, 37, 640, 12, 7, 200, 150, images.poison_icon,
                       images.paralysis_icon, images.sleep_icon, enemy_table[1].picture, red);
    EXPECT_EQ(pending_texts_not_in(red), 0);
    EXPECT_EQ(take_pending_draws(), status_draws("ベルフェゴール", "ＨＰ　150／200", "ＨＰ　640／791", "ＭＰ　12／37",
                                                 "必殺　7／30", {}, "image\\ベルフェゴール.btr"));
}

TEST_F(BattleScreen, ValuesAreNeverCappedOrHidden) {
    // HP below zero, MP above its maximum and a gauge of 31 out of 30 are printed as given.
    // Limiting these values is left to the caller.
    draw_battle_status(enemy_table[0].name, StatusNone, StatusNone, 791, 37, -25, 50, 31, 100, -3, images.poison_icon,
                       images.paralysis_icon, images.sleep_icon, enemy_table[0].picture, text_colour);
    EXPECT_EQ(take_pending_draws(), status_draws("マモン", "ＨＰ　-3／100", "ＨＰ　-25／791", "ＭＰ　50／37",
                                                 "必殺　31／30", {}, "image\\マモン.btr"));
}

TEST_F(BattleScreen, OneIconPerSideByStatusHeroFirstEnemyPictureLast) {
    struct Case {
        StatusEffect hero;
        StatusEffect enemy;
        std::vector<Draw> icons;
    };
    const Draw hero_poison = picture(375, 270, "image\\毒.btr");
    // The last two rows use codes outside the known statuses. Such a code draws no icon for its
    // side and does not suppress the icon of the other side.
    const Case cases[] = {
        {StatusPoison, StatusNone, {hero_poison}},
        {StatusNone, StatusParalysis, {picture(60, 90, "image\\麻痺.btr")}},
        {StatusSleep, StatusPoison, {picture(375, 270, "image\\眠り.btr"), picture(60, 90, "image\\毒.btr")}},
        {StatusParalysis, StatusSleep, {picture(375, 270, "image\\麻痺.btr"), picture(60, 90, "image\\眠り.btr")}},
        {4, -1, {}},
        {StatusPoison, 7, {hero_poison}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hero " << c.hero << " enemy " << c.enemy);
        draw_battle_status(enemy_table[3].name, c.hero, c.enemy, 800, 40, 800, 40, 30, 600, 600, images.poison_icon,
                           images.paralysis_icon, images.sleep_icon, enemy_table[3].picture, text_colour);
        // Taking the draws also empties the list, so one case's icons cannot leak into the next.
        EXPECT_EQ(take_pending_draws(), status_draws("アスタロト", "ＨＰ　600／600", "ＨＰ　800／800", "ＭＰ　40／40",
                                                     "必殺　30／30", c.icons, "image\\アスタロト.btr"));
    }
}

TEST_F(BattleScreen, CurrentBattleReadsTheRowAtTheEnemyIndex) {
    hero = HeroStats{791, 37, 74, 30, 19};
    battle.enemy_index = 2;
    // Each current value is one below its maximum, so mixing up the two sources would show. The
    // name, the maximum of 400 and the picture come from row 2, the hero's maxima from hero, and
    // the rest from battle.
    battle.enemy_hp = 399;
    battle.hero_hp = 790;
    battle.hero_mp = 36;
    battle.special_gauge = 3;
    battle.enemy_status = StatusSleep;
    draw_current_battle_status(context(KeyHold{}));
    EXPECT_EQ(take_pending_draws(),
              status_draws("アスモデウス", "ＨＰ　399／400", "ＨＰ　790／791", "ＭＰ　36／37", "必殺　3／30",
                           {picture(60, 90, "image\\眠り.btr")}, "image\\アスモデウス.btr"));
}

TEST_F(BattleScreen, BackgroundAndMessageLines) {
    const int red = kit_get_color(255, 0, 0);
    draw_battle_background(context(KeyHold{}));
    draw_message_line(1, red, "%s!", enemy_table[0].name);
    draw_message_line(2, red, "%d damage", -7);
    draw_message_line(3, red, "%s", "third");
    draw_message_line(4, red, "no fourth line");
    EXPECT_EQ(pending_texts_not_in(red), 0);
    EXPECT_EQ(take_pending_draws(),
              (std::vector<Draw>{picture(0, 0, "image\\battle_back.btr"), text(25, 350, "マモン!"),
                                 text(25, 375, "-7 damage"), text(25, 400, "third")}));
}
