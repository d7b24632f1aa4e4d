#include "gravity_rise.h"

#include <climits>

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "winbase.h"

int gravity_countdown;

namespace {

void drop_cell(Board& board, int column, int row) {
    if (board.colours[column][row + 1] == EmptyCell && board.clear_timers[column][row] < 0) {
        board.colours[column][row + 1] = board.colours[column][row];
        board.colours[column][row] = EmptyCell;
        board.clear_timers[column][row] = TimerIdle;
        board.clear_timers[column][row + 1] = TimerIdle;
    }
}

bool playfield_is_clearing(const Board& board) {
    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < PlayfieldRows; row++) {
            if (board.clear_timers[column][row] >= 0) {
                return true;
            }
        }
    }
    return false;
}

// A pair of equal neighbours that ends before the last column sends the row back; a run reaching the
// last column is never judged, and the last cell is drawn once more afterwards.
void draw_incoming_row(Board& board) {
    bool row_has_pair;
    do {
        for (int column = 0; column < BoardColumns; column++) {
            board.clear_timers[column][IncomingRow] = TimerIdle;
            board.colours[column][IncomingRow] = crt_rand() % ColourCount;
        }
        int run_length = 1;
        row_has_pair = false;
        for (int column = 0; column < BoardColumns - 1; column++) {
            if (board.colours[column][IncomingRow] == board.colours[column + 1][IncomingRow] &&
                board.colours[column][IncomingRow] != EmptyCell) {
                run_length++;
            } else {
                if (run_length >= 2) {
                    row_has_pair = true;
                }
                run_length = 1;
            }
        }
    } while (row_has_pair);
    board.colours[BoardColumns - 1][IncomingRow] = crt_rand() % ColourCount;
}

void rise_board(Board& board) {
    if (game_state != StatePlaying) {
        return;
    }
    if (playfield_is_clearing(board)) {
        return;
    }
    board.rise_ticks++;
    if (board.rise_ticks >= rise_interval) {
        board.rise_offset++;
        board.rise_ticks = 0;
    }
    if (board.rise_offset != RowHeight) {
        return;
    }

    for (int row = 0; row < PlayfieldRows; row++) {
        for (int column = 0; column < BoardColumns; column++) {
            board.colours[column][row] = board.colours[column][row + 1];
            board.clear_timers[column][row] = board.clear_timers[column][row + 1];
        }
    }
    if (board.cursor_row > FirstCursorRow) {
        board.cursor_row--;
    }
    draw_incoming_row(board);
    board.rise_offset = 0;

    for (int column = 0; column < BoardColumns; column++) {
        const int cell = board.colours[column][0];
        if (cell >= 0 && cell < ColourCount) {
            game_state = StateTopOut;
        }
    }
}

}  // namespace

void apply_gravity() {
    // Counts down in every state; held at the bottom so that weeks on the title cannot overflow it.
    if (gravity_countdown > INT_MIN) {
        gravity_countdown--;
    }
    if (game_state != StatePlaying || gravity_countdown > 0) {
        return;
    }
    // Bottom up, so a whole stack over a gap comes down together by one row.
    for (int row = PlayfieldRows - 1; row >= 0; row--) {
        for (int column = 0; column < BoardColumns; column++) {
            drop_cell(board_p1, column, row);
            drop_cell(board_p2, column, row);
        }
    }
    gravity_countdown = GravityTicks;
}

void rise_board_p1() { rise_board(board_p1); }

void rise_board_p2() { rise_board(board_p2); }
