/*
 * Holds the two boards, sets them up for a new game and swaps the pair of cells under a board's
 * cursor. Cells are indexed by column first, then row. reset_game also resets the game state and
 * the clock and rise values that both boards share.
 */
#include "board.h"

#include "clock_speed.h"
#include "game_state.h"
#include "winbase.h"

// Before the first game the rise counts from -1, so its first pixel comes one tick late.
Board board_p1 = {
    .colours = {}, .clear_timers = {}, .rise_offset = 0, .rise_ticks = -1, .cursor_column = 0, .cursor_row = 0};
Board board_p2 = {
    .colours = {}, .clear_timers = {}, .rise_offset = 0, .rise_ticks = -1, .cursor_column = 0, .cursor_row = 0};

void reset_game() {
    game_state = StateTitle;

    board_p1.cursor_column = 2;
    board_p1.cursor_row = 6;
    board_p2.cursor_column = 2;
    board_p2.cursor_row = 6;

    play_seconds = 0;
    play_minutes = 0;
    board_p1.rise_offset = 0;
    board_p2.rise_offset = 0;
    rise_interval = 25;
    topout_ticks = 0;
    countdown_ticks = 0;

    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            board_p1.colours[column][row] = EmptyCell;
            board_p1.clear_timers[column][row] = TimerIdle;
            board_p2.colours[column][row] = EmptyCell;
            board_p2.clear_timers[column][row] = TimerIdle;
        }
    }

    // The draws alternate between the boards, so both fills come from one sequence.
    for (int row = 6; row < BoardRows; row++) {
        for (int column = 0; column < BoardColumns; column++) {
            board_p1.colours[column][row] = crt_rand() % ColourCount;
            board_p2.colours[column][row] = crt_rand() % ColourCount;
        }
    }
}

// The cursor covers its own column and the one to the right, so cursor_column must be at most
// BoardColumns - 2. Nothing moves if either cell has a running clear timer (0 or more). Empty
// cells do swap, so a block can be moved into a gap.
void swap_cells(Board& board) {
    const int column = board.cursor_column;
    const int row = board.cursor_row;
    if (board.clear_timers[column][row] >= 0) {
        return;
    }
    if (board.clear_timers[column + 1][row] >= 0) {
        return;
    }
    const int left = board.colours[column][row];
    board.colours[column][row] = board.colours[column + 1][row];
    board.colours[column + 1][row] = left;
}
