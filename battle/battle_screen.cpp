/*
 * Turns the battle's values into kit drawing calls at fixed screen positions.
 * draw_current_battle_status collects the values from the battle, the hero, the images and the
 * enemy row and hands them on to draw_battle_status, which looks nothing up itself. Later drawings
 * lie over earlier ones, so the background has to come first. Nothing here changes battle values;
 * end_step_scene writes only the next scene code.
 */
#include "battle_screen.h"

#include <cstdarg>
#include <cstdio>

#include "kit.h"

namespace {
// The kit formats every text into a buffer of this size.
constexpr int TextBufferSize = 2048;

// Picks one of the three image handles, or -1 for no status and for any value not listed, which
// draw_status_icon takes as nothing to draw.
int status_icon(StatusEffect status, int poison_icon, int paralysis_icon, int sleep_icon) {
    switch (status) {
        case StatusPoison:
            return poison_icon;
        case StatusParalysis:
            return paralysis_icon;
        case StatusSleep:
            return sleep_icon;
        default:
            return -1;
    }
}

void draw_status_icon(int x, int y, StatusEffect status, int poison_icon, int paralysis_icon, int sleep_icon) {
    const int icon = status_icon(status, poison_icon, paralysis_icon, sleep_icon);
    if (icon != -1) kit_draw_image(x, y, icon, 1);
}
}  // namespace

void draw_battle_background(const SceneContext& context) { kit_draw_image(0, 0, context.images->battle_back, 1); }

void draw_message_line(int line, int text_colour, const char* format, ...) {
    static const int line_y[3] = {MessageLine1Y, MessageLine2Y, MessageLine3Y};
    // A line number outside 1 to 3 draws nothing, which also keeps the index below inside line_y.
    if (line < 1 || line > 3) return;
    char text[TextBufferSize];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 2047 bytes is cut, leaving room for the terminating zero.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // The finished text goes through "%s" so that a percent sign in it is not read as a format
    // again.
    kit_draw_formatted_text(MessageLineX, line_y[line - 1], text_colour, "%s", text);
}

void draw_battle_status(const char* enemy_name, StatusEffect hero_status, StatusEffect enemy_status, int hero_max_hp,
                        int hero_max_mp, int hero_hp, int hero_mp, int special_gauge, int enemy_max_hp, int enemy_hp,
                        int poison_icon, int paralysis_icon, int sleep_icon, int enemy_picture, int text_colour) {
    kit_draw_formatted_text(60, 50, text_colour, "%s", enemy_name);
    kit_draw_formatted_text(90, 70, text_colour, "ＨＰ　%d／%d", enemy_hp, enemy_max_hp);
    kit_draw_formatted_text(430, 205, text_colour, "勇者");
    kit_draw_formatted_text(475, 225, text_colour, "ＨＰ　%d／%d", hero_hp, hero_max_hp);
    kit_draw_formatted_text(475, 250, text_colour, "ＭＰ　%d／%d", hero_mp, hero_max_mp);
    // The 30 is written out here; it has to change together with SpecialGaugeFull.
    kit_draw_formatted_text(475, 275, text_colour, "必殺　%d／30", special_gauge);
    draw_status_icon(375, 270, hero_status, poison_icon, paralysis_icon, sleep_icon);
    draw_status_icon(60, 90, enemy_status, poison_icon, paralysis_icon, sleep_icon);
    kit_draw_image(300, 0, enemy_picture, 1);
}

void draw_current_battle_status(const SceneContext& context) {
    const BattleState& battle = *context.battle;
    const HeroStats& hero = *context.hero;
    const GameImages& images = *context.images;
    const EnemySpec& enemy = current_enemy(context);
    // Name and maximum HP come from the enemy table row, while current HP and statuses come from
    // the battle.
    draw_battle_status(enemy.name, battle.hero_status, battle.enemy_status, hero.max_hp, hero.max_mp, battle.hero_hp,
                       battle.hero_mp, battle.special_gauge, enemy.max_hp, battle.enemy_hp, images.poison_icon,
                       images.paralysis_icon, images.sleep_icon, enemy.picture, context.text_colour);
}

// Call it after the step has stored its changes, since the values are read while drawing.
void end_step_scene(const SceneContext& context, SceneCode next_scene) {
    *context.scene = next_scene;
    draw_battle_background(context);
    draw_current_battle_status(context);
}
