// The battle screen's pieces: the background, the three message lines and the status display.
#pragma once

#include "battle_types.h"
#include "scene_context.h"

constexpr int MessageLineX = 25;
constexpr int MessageLine1Y = 350;
constexpr int MessageLine2Y = 375;
constexpr int MessageLine3Y = 400;

// Always the first drawing of a battle frame: the background at (0, 0).
void draw_battle_background(const SceneContext& context);

// Message line 1, 2 or 3 in the given colour, printf-style (Shift-JIS).
void draw_message_line(int line, int text_colour, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Enemy name and HP, the hero's HP, MP and gauge, one status icon for each side, and the enemy picture
// last, so that it lies over whatever it overlaps. Values are printed as they stand, never capped.
void draw_battle_status(const char* enemy_name, StatusEffect hero_status, StatusEffect enemy_status, int hero_max_hp,
                        int hero_max_mp, int hero_hp, int hero_mp, int special_gauge, int enemy_max_hp, int enemy_hp,
                        int poison_icon, int paralysis_icon, int sleep_icon, int enemy_picture, int text_colour);

// draw_battle_status with the values as they stand now: the enemy row at the battle's enemy index gives
// the name, the maximum HP and the picture.
void draw_current_battle_status(const SceneContext& context);

// The end of a one-frame step scene: names the scene that follows, then draws the background and the
// status display, which shows what the step has just changed.
void end_step_scene(const SceneContext& context, SceneCode next_scene);
