#include <gtest/gtest.h>

#include <cstring>

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "gravity_rise.h"
#include "matching.h"
#include "puzzle_fixture.h"
#include "winbase.h"
#include "window.h"

namespace {

class Tick : public testing::Test {
  protected:
    void SetUp() override { enter_test_folder(true); }
};

// Chooses a game on the title with the generator at `seed`, so the fill is known, and leaves the
// explanation page for the countdown.
void choose_game(HWND window, int entry, unsigned seed) {
    menu_index = entry;
    crt_srand(seed);
    press(window, VK_SPACE);
    press(window, VK_SPACE);
    ASSERT_EQ(game_state, StateCountdown);
}

// The first row of three equal blocks side by side in rows 6 to 11 of a board: its row and left column.
bool find_row_run(const Board& board, int* row_found, int* column_found) {
    for (int row = 6; row < PlayfieldRows; row++) {
        for (int column = 0; column + 2 < BoardColumns; column++) {
            const int colour = board.colours[column][row];
            if (board.colours[column + 1][row] == colour && board.colours[column + 2][row] == colour) {
                *row_found = row;
                *column_found = column;
                return true;
            }
        }
    }
    return false;
}

TEST_F(Tick, ARunInTheNewGameFillWaitsOutTheCountdownAndClearsFromTheFirstTickOfPlay) {
    run_tilvex([](HWND window) {
        unsigned seed = 1;
        int row = 0;
        int column = 0;
        for (;; seed++) {
            crt_srand(seed);
            reset_game();
            if (find_row_run(board_p1, &row, &column)) {
                break;
            }
        }
        choose_game(window, 0, seed);
        const Board filled = board_p1;
        tick(window, 90);
        ASSERT_EQ(game_state, StatePlaying);
        EXPECT_EQ(0, std::memcmp(&board_p1, &filled, sizeof(Board))) << "the countdown leaves the fill as drawn";

        tick(window);
        for (int c = column; c < column + 3; c++) {
            EXPECT_EQ(board_p1.clear_timers[c][row], ClearTicks - 1) << c;
        }
        // Frozen while the run clears: the rise counts from where the last game left it, -1 here.
        tick(window, 19);
        EXPECT_EQ(board_p1.rise_ticks, -1);
        EXPECT_EQ(board_p1.rise_offset, 0);
    });
}

TEST_F(Tick, Board2IsPlayedOnlyInTheTwoPlayerGame) {
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        run_tilvex([mode](HWND window) {
            choose_game(window, mode, 4321);
            const Board board_2_filled = board_p2;
            tick(window, 90);
            ASSERT_EQ(game_state, StatePlaying);
            play_minutes = 5;  // the fastest one-player rise, so that board 1 shifts rows in a few ticks
            tick(window, 160);
            ASSERT_EQ(game_state, StatePlaying);
            EXPECT_GT(board_p1.rise_offset, 0) << "board 1 rises in both games";
            if (mode == 0) {
                EXPECT_EQ(0, std::memcmp(&board_p2, &board_2_filled, sizeof(Board)));
            } else {
                EXPECT_EQ(rise_interval, 20);
                EXPECT_GT(board_p2.rise_offset, 0) << "board 2 rises";
            }
        });
    }
}

TEST_F(Tick, TheSpeedChosenInATickDrivesTheRiseOfThatTick) {
    run_tilvex([](HWND window) {
        choose_game(window, 0, 99);
        tick(window, 90);
        ASSERT_EQ(game_state, StatePlaying);
        // A playfield with nothing to match or clear, so that only the rise moves.
        for (int column = 0; column < BoardColumns; column++) {
            for (int row = 0; row < BoardRows; row++) {
                board_p1.colours[column][row] = row < 6 ? EmptyCell : (column + 2 * row) % ColourCount;
                board_p1.clear_timers[column][row] = TimerIdle;
            }
        }
        board_p1.rise_ticks = 14;
        board_p1.rise_offset = 0;
        // Ten seconds in, the clock step sets 15 before the rise counts its 15th tick.
        fake_now = clock_start + 10;
        tick(window);
        EXPECT_EQ(rise_interval, 15);
        EXPECT_EQ(board_p1.rise_offset, 1);
        EXPECT_EQ(board_p1.rise_ticks, 0);
    });
}

TEST_F(Tick, ABlockSwappedOverAGapFloatsUnmatchedUntilTheNextGravityStepDropsItOneRow) {
    run_tilvex([](HWND window) {
        choose_game(window, 0, 5);
        tick(window, 90);
        ASSERT_EQ(game_state, StatePlaying);
        for (int column = 0; column < BoardColumns; column++) {
            for (int row = 0; row < PlayfieldRows; row++) {
                board_p1.colours[column][row] = EmptyCell;
                board_p1.clear_timers[column][row] = TimerIdle;
            }
        }
        // Row 10: Green Green, a gap two cells deep, Green; row 11 under them holds no Green.
        const int row_10[6] = {Green, Green, EmptyCell, Green, EmptyCell, EmptyCell};
        const int row_11[6] = {Red, Blue, EmptyCell, Yellow, EmptyCell, EmptyCell};
        for (int column = 0; column < BoardColumns; column++) {
            board_p1.colours[column][10] = row_10[column];
            board_p1.colours[column][11] = row_11[column];
        }
        tick(window);  // a gravity step may fall in this tick; none is due for the next seven
        ASSERT_EQ(gravity_countdown, GravityTicks);
        board_p1.cursor_column = 2;
        board_p1.cursor_row = 10;
        press(window, 'R');
        ASSERT_EQ(board_p1.colours[2][10], Green);
        for (int i = 0; i < GravityTicks - 1; i++) {
            tick(window);
            ASSERT_EQ(board_p1.colours[2][10], Green) << "floats until the step, tick " << i;
            ASSERT_LT(board_p1.clear_timers[2][10], 0) << "a floating block joins no run";
        }
        tick(window);
        EXPECT_EQ(board_p1.colours[2][10], EmptyCell);
        EXPECT_EQ(board_p1.colours[2][11], Green);
        for (int column = 0; column < 4; column++) {
            EXPECT_LT(board_p1.clear_timers[column][10], 0) << column;
        }
    });
}

}  // namespace
