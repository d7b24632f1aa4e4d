/*
 * Checks how a game is reset and how two neighbouring cells change places, through the shared
 * globals board_p1, board_p2 and the game-state variables. The reset tests put other values into
 * these globals first, or replay a seeded random sequence to predict the fill. The swap tests
 * start from reset_game, write the cells and timers they need over the random blocks, then swap.
 * Cells are indexed by column first, then by row, with row 0 at the top.
 */
#include <gtest/gtest.h>

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "gravity_rise.h"
#include "matching.h"
#include "winbase.h"

namespace {

// The values differ from those reset_game sets, so an assignment it misses shows up. clock_start
// at 123 and gravity_countdown at -40 must survive the reset, so they are nonzero and an unwanted
// clear would show too.
void dirty_every_value() {
    game_state = StatePlaying;
    vs_mode = 1;
    menu_index = 1;
    clock_start = 123;
    gravity_countdown = -40;
    play_seconds = 33;
    play_minutes = 2;
    rise_interval = 1;
    topout_ticks = 50;
    countdown_ticks = 70;
    for (Board* board : {&board_p1, &board_p2}) {
        for (int column = 0; column < BoardColumns; column++) {
            for (int row = 0; row < BoardRows; row++) {
                board->colours[column][row] = DeadBlock;
                board->clear_timers[column][row] = 5;
            }
        }
        board->rise_offset = 17;
        board->cursor_column = 4;
        board->cursor_row = 11;
    }
    board_p1.rise_ticks = 7;
    board_p2.rise_ticks = 3;
    match_marks[1][1] = MatchFlag;
}

TEST(ResetGame, StartsTheTitleWithFreshBoardsAndKeepsWhatItDoesNotOwn) {
    dirty_every_value();
    reset_game();

    EXPECT_EQ(game_state, StateTitle);
    EXPECT_EQ(play_seconds, 0);
    EXPECT_EQ(play_minutes, 0);
    EXPECT_EQ(rise_interval, 25);
    EXPECT_EQ(topout_ticks, 0);
    EXPECT_EQ(countdown_ticks, 0);
    for (const Board* board : {&board_p1, &board_p2}) {
        EXPECT_EQ(board->rise_offset, 0);
        EXPECT_EQ(board->cursor_column, 2);
        EXPECT_EQ(board->cursor_row, 6);
        for (int column = 0; column < BoardColumns; column++) {
            for (int row = 0; row < BoardRows; row++) {
                SCOPED_TRACE(testing::Message() << "cell " << column << "," << row);
                EXPECT_EQ(board->clear_timers[column][row], TimerIdle);
                const int cell = board->colours[column][row];
                if (row < 6) {
                    EXPECT_EQ(cell, EmptyCell);
                } else {
                    EXPECT_GE(cell, 0);
                    EXPECT_LT(cell, ColourCount);
                }
            }
        }
    }
    // Left as they were.
    EXPECT_EQ(board_p1.rise_ticks, 7);
    EXPECT_EQ(board_p2.rise_ticks, 3);
    EXPECT_EQ(vs_mode, 1);
    EXPECT_EQ(menu_index, 1);
    EXPECT_EQ(clock_start, 123);
    EXPECT_EQ(gravity_countdown, -40);
    EXPECT_EQ(match_marks[1][1], MatchFlag);
}

TEST(ResetGame, FillsRowByRowFromRow6WithDrawsAlternatingBetweenTheBoards) {
    for (unsigned seed : {1u, 2024u, 99999u}) {
        SCOPED_TRACE(seed);
        crt_srand(seed);
        int draws[84];
        for (int& draw : draws) {
            draw = crt_rand() % 6;
        }
        // Taken after 2 boards * 7 filled rows * 6 columns = 84 draws, this is the value
        // reset_game must leave next in line; one draw too many or too few would shift it.
        const int next_draw = crt_rand();

        crt_srand(seed);
        reset_game();
        for (int row = 6; row < BoardRows; row++) {
            for (int column = 0; column < BoardColumns; column++) {
                // Counts the filled cells from the left end of row 6. Column 2 of row 7 is cell 1
                // * 6 + 2 = 8, so board 1 takes draws[16] and board 2 takes draws[17].
                const int cell = (row - 6) * BoardColumns + column;
                EXPECT_EQ(board_p1.colours[column][row], draws[2 * cell]) << column << "," << row;
                EXPECT_EQ(board_p2.colours[column][row], draws[2 * cell + 1]) << column << "," << row;
            }
        }
        EXPECT_EQ(crt_rand(), next_draw) << "exactly 84 draws";
    }
}

// One line of the swap table: the cell under the cursor, its right neighbour, their timers, and
// whether the two should change places. A timer of 0 or more means clearing, a negative one idle.
struct SwapCase {
    const char* name;
    int left, right;
    int left_timer, right_timer;
    bool swaps;
};

TEST(SwapCells, ExchangesTheTwoCellsUnlessOneIsClearing) {
    const SwapCase cases[] = {
        {"two blocks", Red, Blue, TimerIdle, TimerIdle, true},
        {"block into an empty cell", Green, EmptyCell, TimerIdle, TimerIdle, true},
        {"empty cell with a block", EmptyCell, Yellow, TimerIdle, TimerIdle, true},
        {"any negative timer is idle", Red, Blue, -1, -7, true},
        {"left cell clearing", Red, Blue, 12, TimerIdle, false},
        {"right cell clearing", Red, Blue, TimerIdle, 12, false},
        {"timer at 0 is still clearing", Red, Blue, TimerIdle, 0, false},
        {"left timer at 20", Red, Blue, ClearTicks, TimerIdle, false},
    };
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 4 is the largest cursor column that still has a right neighbour, since the last column
        // is 5.
        for (int column : {0, 2, 4}) {
            reset_game();
            Board& board = board_p2;
            board.cursor_column = column;
            board.cursor_row = 9;
            board.colours[column][9] = c.left;
            board.colours[column + 1][9] = c.right;
            board.clear_timers[column][9] = c.left_timer;
            board.clear_timers[column + 1][9] = c.right_timer;
            const Board before = board;
            const Board other = board_p1;

            swap_cells(board);

            EXPECT_EQ(board.colours[column][9], c.swaps ? c.right : c.left);
            EXPECT_EQ(board.colours[column + 1][9], c.swaps ? c.left : c.right);
            // Timers stay at their position even when the colours move; the case with -1 and -7
            // would reveal a swap of the timers.
            EXPECT_EQ(board.clear_timers[column][9], c.left_timer);
            EXPECT_EQ(board.clear_timers[column + 1][9], c.right_timer);
            // Puts the two colours, already checked, back to their old values, so that the byte
            // comparison covers the rest of the board, cursor and timers included.
            board.colours[column][9] = before.colours[column][9];
            board.colours[column + 1][9] = before.colours[column + 1][9];
            EXPECT_EQ(0, memcmp(&board, &before, sizeof(Board))) << "nothing else changes";
            EXPECT_EQ(0, memcmp(&board_p1, &other, sizeof(Board))) << "the other board stays";
        }
    }
}

TEST(SwapCells, MovesTheBlockInOnceTheClearingCellHasEmptied) {
    reset_game();
    game_state = StatePlaying;
    Board& board = board_p1;
    board.cursor_column = 1;
    board.cursor_row = 11;
    board.colours[1][11] = Purple;
    board.colours[2][11] = Red;
    board.clear_timers[2][11] = 0;

    swap_cells(board);
    EXPECT_EQ(board.colours[1][11], Purple);
    EXPECT_EQ(board.colours[2][11], Red);

    // One more step from 0 empties the cell and ends its clearing, so the second swap goes through
    // and leaves column 1 empty.
    advance_clear_timers(2, 11);
    ASSERT_EQ(board.colours[2][11], EmptyCell);
    swap_cells(board);
    EXPECT_EQ(board.colours[1][11], EmptyCell);
    EXPECT_EQ(board.colours[2][11], Purple);
}

}  // namespace
