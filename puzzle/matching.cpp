#include "matching.h"

#include "game_state.h"
#include "win32.h"
#include "window.h"

int match_marks[BoardColumns][BoardRows];

namespace {

// A clearing cell may close a pair but never open one, so a run only grows past idle cells; the
// flagged cells are the last `count` cells of the run.
void flag_run_end_horizontal(int end_column, int row, int count)
{
    for (int column = end_column - count + 1; column <= end_column; column++) {
        match_marks[column][row] = MatchFlag;
    }
}

void flag_run_end_vertical(int column, int end_row, int count)
{
    for (int row = end_row - count + 1; row <= end_row; row++) {
        match_marks[column][row] = MatchFlag;
    }
}

void search_board(Board& board)
{
    int working_colours[BoardColumns][BoardRows];

    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < PlayfieldRows; row++) {
            working_colours[column][row] = board.colours[column][row];
            match_marks[column][row] = board.colours[column][row];
        }
    }

    // A block with a gap anywhere below it waits for gravity; the incoming row never matches.
    for (int column = 0; column < BoardColumns; column++) {
        int lowest_empty = -1;
        for (int row = PlayfieldRows - 1; row >= 0; row--) {
            if (board.colours[column][row] == EmptyCell) {
                lowest_empty = row;
                break;
            }
        }
        for (int row = 0; row <= lowest_empty; row++) {
            working_colours[column][row] = EmptyCell;
        }
        working_colours[column][IncomingRow] = EmptyCell;
    }

    for (int row = 0; row < PlayfieldRows; row++) {
        int count = 1;
        for (int column = 0; column < BoardColumns; column++) {
            if (column < BoardColumns - 1 && working_colours[column][row] == working_colours[column + 1][row] &&
                working_colours[column][row] != EmptyCell) {
                if (board.clear_timers[column][row] < 0) {
                    count++;
                }
            } else {
                if (count >= 3) {
                    flag_run_end_horizontal(column, row, count);
                }
                count = 1;
            }
        }
    }

    for (int column = 0; column < BoardColumns; column++) {
        int count = 1;
        for (int row = 0; row < PlayfieldRows; row++) {
            if (working_colours[column][row] == working_colours[column][row + 1] &&
                working_colours[column][row] != EmptyCell) {
                if (board.clear_timers[column][row] < 0) {
                    count++;
                }
            } else {
                if (count >= 3) {
                    flag_run_end_vertical(column, row, count);
                }
                count = 1;
            }
        }
    }

    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            if (match_marks[column][row] == MatchFlag && board.clear_timers[column][row] < 0) {
                board.clear_timers[column][row] = ClearTicks;
            }
        }
    }
}

void empty_if_run_out(Board& board, int column, int row)
{
    if (board.clear_timers[column][row] == 0) {
        board.colours[column][row] = EmptyCell;
        board.clear_timers[column][row] = TimerIdle;
    }
}

void count_down_and_blink(Board& board, int board_x, int column, int row)
{
    if (board.clear_timers[column][row] < 1) {
        return;
    }
    board.clear_timers[column][row]--;
    if ((board.clear_timers[column][row] / 6) % 2 == 1) {
        BitBlt(back_dc, board_x + 32 * column, 48 + 32 * row - board.rise_offset, 32, 32, nullptr, 0, 0,
               WHITENESS);
    }
}

}  // namespace

void find_matches()
{
    if (game_state != StatePlaying) {
        return;
    }
    search_board(board_p1);
    if (vs_mode == 1) {
        search_board(board_p2);
    }
}

// Emptying comes before the count-down, so a block is still drawn in the frame that empties it.
void advance_clear_timers(int column, int row)
{
    empty_if_run_out(board_p1, column, row);
    empty_if_run_out(board_p2, column, row);
    count_down_and_blink(board_p1, 48, column, row);
    count_down_and_blink(board_p2, 480, column, row);
}
