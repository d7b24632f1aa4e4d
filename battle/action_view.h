// What every action scene reads: the keys, the text colour and pictures, the hero's roll, the current
// enemy's row and the running battle. A handler changes nothing through it; whatever it may change is
// handed to it as a pointer beside the view.
#pragma once

#include "battle_types.h"

struct ActionView {
    const int* key_hold;  // KeyCount counters
    int text_colour;
    const GameImages* images;
    const HeroStats* hero;
    const EnemySpec* enemy;  // the enemy_table row of enemy_index
    const BattleState* battle;
};

// A key counts on the first frame of its press only.
inline bool key_pressed(const int* key_hold, int key) { return key_hold[key] == 1; }

// The battle background at (0, 0), the first drawing of every battle frame.
void draw_action_background(const ActionView& view);
// The status display with the values as they stand now.
void draw_action_status(const ActionView& view);

// Where the battle messages' three lines start.
constexpr int MessageLineX = 25;
constexpr int MessageLine1Y = 350;
constexpr int MessageLine2Y = 375;
constexpr int MessageLine3Y = 400;
