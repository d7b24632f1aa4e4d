// The two boards, their cells and timers, the new-game fill and the swap.
#pragma once

constexpr int BoardColumns = 6;
constexpr int BoardRows = 13;    // rows 0 to 11 are the playfield
constexpr int IncomingRow = 12;  // the row rising in from below
constexpr int PlayfieldRows = 12;

// The cursor covers two cells side by side and never reaches row 0 or the incoming row.
constexpr int LastCursorColumn = BoardColumns - 2;
constexpr int FirstCursorRow = 1;
constexpr int LastCursorRow = PlayfieldRows - 1;

// Cell values.
constexpr int EmptyCell = -1;
constexpr int Grey = 0;
constexpr int Blue = 1;
constexpr int Green = 2;
constexpr int Purple = 3;
constexpr int Red = 4;
constexpr int Yellow = 5;
constexpr int ColourCount = 6;
constexpr int DeadBlock = 1000;

// Clear timer of a cell that is not being cleared; any negative value counts as idle.
constexpr int TimerIdle = -2;

struct Board {
    int colours[BoardColumns][BoardRows];
    int clear_timers[BoardColumns][BoardRows];
    int rise_offset;    // pixels the board is drawn above its rest position, 0 to 32
    int rise_ticks;     // ticks counted toward the next pixel of rise
    int cursor_column;  // left cell of the two-cell cursor, 0 to 4
    int cursor_row;     // 1 to 11
};

extern Board board_p1;  // left, W A S D and R
extern Board board_p2;  // right, arrows and Enter, two-player game only

void reset_game();
void swap_cells(Board& board);
