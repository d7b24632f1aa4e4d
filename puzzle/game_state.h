// Which screen is up, which game was chosen and which title entry is selected.
#pragma once

using GameState = int;
constexpr GameState StateTitle = 0;
constexpr GameState StateExplanation = 1;
constexpr GameState StatePlaying = 2;
constexpr GameState StateTopOut = 3;
constexpr GameState StateGameOver = 4;
constexpr GameState StateCountdown = 5;

extern GameState game_state;
extern int vs_mode;     // 0 one-player game, 1 two-player game
extern int menu_index;  // title entry 0 to 3
