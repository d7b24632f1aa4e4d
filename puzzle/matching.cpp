#include "matching.h"

#include "game_state.h"
#include "render.h"
#include "win32.h"
#include "window.h"

int match_marks[BoardColumns][BoardRows];

namespace {

// Walks one line of `length` cells from (column, row), one step of (step_column, step_row) at a time.
// A clearing cell may close a pair but never open one, so a run only grows past idle cells; the
// flagged cells are the last `count` cells of the run.
void flag_runs_in_line(const Board& board, const int (&working_colours)[BoardColumns][BoardRows], int column, int row,
                       int step_column, int step_row, int length) {
    int count = 1;
    for (int i = 0; i < length; i++) {
        const int c = column + i * step_column;
        const int r = row + i * step_row;
        if (i < length - 1 && working_colours[c][r] == working_colours[c + step_column][r + step_row] &&
            working_colours[c][r] != EmptyCell) {
            if (board.clear_timers[c][r] < 0) {
                count++;
            }
            continue;
        }
        if (count >= 3) {
            for (int back = 0; back < count; back++) {
                match_marks[c - back * step_column][r - back * step_row] = MatchFlag;
            }
        }
        count = 1;
    }
}

void search_board(Board& board) {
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

    // Both scans read the unchanged copy, so a cell may join a row run and a column run at once.
    for (int row = 0; row < PlayfieldRows; row++) {
        flag_runs_in_line(board, working_colours, 0, row, 1, 0, BoardColumns);
    }
    // Column runs end at row 11 at the latest: the incoming row never matches.
    for (int column = 0; column < BoardColumns; column++) {
        flag_runs_in_line(board, working_colours, column, 0, 0, 1, PlayfieldRows);
    }

    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            if (match_marks[column][row] == MatchFlag && board.clear_timers[column][row] < 0) {
                board.clear_timers[column][row] = ClearTicks;
            }
        }
    }
}

void empty_if_run_out(Board& board, int column, int row) {
    if (board.clear_timers[column][row] == 0) {
        board.colours[column][row] = EmptyCell;
        board.clear_timers[column][row] = TimerIdle;
    }
}

void count_down_and_blink(Board& board, int board_x, int column, int row) {
    if (board.clear_timers[column][row] < 1) {
        return;
    }
    board.clear_timers[column][row]--;
    if ((board.clear_timers[column][row] / 6) % 2 == 1) {
        BitBlt(back_dc, cell_x(board_x, column), cell_y(board, row), CellSize, CellSize, nullptr, 0, 0, WHITENESS);
    }
}

}  // namespace

void find_matches() {
    if (game_state != StatePlaying) {
        return;
    }
    search_board(board_p1);
    if (vs_mode == 1) {
        search_board(board_p2);
    }
}

// Emptying comes before the count-down, so a block is still drawn in the frame that empties it.
void advance_clear_timers(int column, int row) {
    empty_if_run_out(board_p1, column, row);
    empty_if_run_out(board_p2, column, row);
    count_down_and_blink(board_p1, Board1X, column, row);
    count_down_and_blink(board_p2, Board2X, column, row);
}
