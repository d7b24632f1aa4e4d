// Blocks fall one row every 8 ticks; the boards rise pixel by pixel and take in new rows.
#pragma once

constexpr int GravityTicks = 8;
constexpr int RowHeight = 32;

extern int gravity_countdown;  // ticks until the next gravity step; due at 0 or below

void apply_gravity();
void rise_board_p1();
void rise_board_p2();
