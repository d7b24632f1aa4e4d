// Runs of three or more equal blocks start their clear timers; clearing blocks blink and vanish.
#pragma once

#include "board.h"

constexpr int ClearTicks = 20;

// Flag grid shared by both boards' searches: -2 marks a cell found in a run.
constexpr int MatchFlag = -2;
extern int match_marks[BoardColumns][BoardRows];

void find_matches();
void advance_clear_timers(int column, int row);
