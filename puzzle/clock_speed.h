// The play clock and the rise speed, the 3-2-1 countdown before play and the dead-block fill after it.
#pragma once

extern int clock_start;   // low 32 bits of the time at which the current minute of play began
extern int play_seconds;  // 0 to 59
extern int play_minutes;
extern int rise_interval;  // ticks per pixel of rise, both boards
extern int countdown_ticks;
extern int topout_ticks;

constexpr int CountdownDigitFrames = 30;
constexpr int CountdownFrames = 90;
constexpr int TopOutRowFrames = 10;
constexpr int TopOutRows = 12;

void update_clock_and_speed();
void step_countdown();
void step_topout_fill();
