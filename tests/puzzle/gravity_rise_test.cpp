/*
 * Checks how blocks fall, how a board rises pixel by pixel, and which new rows may enter from
 * below. start_play puts both boards into play over a known incoming row; tests then set counters
 * so that the step of interest falls on a chosen tick. Boards and counters are shared globals, so
 * this setup has to come before a test's own values. The new-row tests replay the seeded generator
 * to predict the row, then compare the board and the next draw with that prediction.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "gravity_rise.h"
#include "winbase.h"

namespace {

// Leaves an empty playfield over an incoming row of Grey in even columns and Blue in odd ones, so
// a test can recognise that row when it moves up or must stay put. rise_ticks is set here because
// reset_game leaves it alone.
void clear_board(Board& board) {
    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            board.colours[column][row] = EmptyCell;
            board.clear_timers[column][row] = TimerIdle;
        }
        board.colours[column][IncomingRow] = (column % 2 == 0) ? Grey : Blue;
    }
    board.rise_offset = 0;
    board.rise_ticks = 0;
    board.cursor_column = 2;
    board.cursor_row = 6;
}

// gravity_countdown is not set here, so a gravity test must choose it before the first tick. The
// interval of 25 makes a rise_ticks of 24 one tick short of the next pixel.
void start_play() {
    game_state = StatePlaying;
    vs_mode = 1;
    clear_board(board_p1);
    clear_board(board_p2);
    rise_interval = 25;
}

// Returns the row of the topmost block in the column, or -1 when its playfield part is empty. The
// incoming row is not searched: it holds blocks, so the column would never count as empty.
int column_of_block(const Board& board, int column) {
    for (int row = 0; row < PlayfieldRows; row++) {
        if (board.colours[column][row] != EmptyCell) {
            return row;
        }
    }
    return -1;
}

TEST(ApplyGravity, DropsOneRowEveryEighthTick) {
    start_play();
    gravity_countdown = 1;
    board_p1.colours[0][8] = Red;   // three empty cells below it
    board_p2.colours[5][9] = Blue;  // two

    // Tick of each step counted from the first; -1 where the block has landed.
    std::vector<int> p1_rows;
    std::vector<int> p2_rows;
    for (int tick = 0; tick < 25; tick++) {
        apply_gravity();
        p1_rows.push_back(column_of_block(board_p1, 0));
        p2_rows.push_back(column_of_block(board_p2, 5));
    }
    for (int tick = 0; tick < 25; tick++) {
        SCOPED_TRACE(tick);
        // With GravityTicks at 8, ticks 0 to 7 give 1 step, 8 to 15 give 2 and 16 to 23 give 3.
        // The block from row 8 is then in rows 9, 10 and 11, and the cap keeps it in row 11 at
        // tick 24.
        const int steps = tick / GravityTicks + 1;
        EXPECT_EQ(p1_rows[static_cast<size_t>(tick)], std::min(8 + steps, 11));
        EXPECT_EQ(p2_rows[static_cast<size_t>(tick)], std::min(9 + steps, 11));
    }
    EXPECT_EQ(board_p1.colours[0][11], Red);
    EXPECT_EQ(board_p1.clear_timers[0][11], TimerIdle);
    EXPECT_EQ(board_p1.colours[0][IncomingRow], Grey) << "nothing falls into the incoming row";
}

TEST(ApplyGravity, AStackOverOneGapLandsTogetherInOneStep) {
    start_play();
    gravity_countdown = 0;
    board_p1.colours[2][11] = EmptyCell;
    board_p1.colours[2][8] = Green;
    board_p1.colours[2][9] = Yellow;
    board_p1.colours[2][10] = Purple;

    // All three blocks must move in this one call, which needs a cell to be vacated before the one
    // above it is looked at. A single pass from the top would find Yellow still below Green and
    // drop only Purple.
    apply_gravity();

    EXPECT_EQ(board_p1.colours[2][8], EmptyCell);
    EXPECT_EQ(board_p1.colours[2][9], Green);
    EXPECT_EQ(board_p1.colours[2][10], Yellow);
    EXPECT_EQ(board_p1.colours[2][11], Purple);
    EXPECT_EQ(gravity_countdown, GravityTicks);
}

TEST(ApplyGravity, AClearingBlockAndEverythingOnItStayUp) {
    start_play();
    gravity_countdown = 0;
    board_p1.colours[3][9] = Red;
    board_p1.colours[3][10] = Blue;
    board_p1.clear_timers[3][10] = 7;  // empty cell 11 below it

    apply_gravity();

    EXPECT_EQ(board_p1.colours[3][9], Red);
    EXPECT_EQ(board_p1.colours[3][10], Blue);
    EXPECT_EQ(board_p1.clear_timers[3][10], 7);
    EXPECT_EQ(board_p1.colours[3][11], EmptyCell);
}

TEST(ApplyGravity, CountsDownInEveryStateButMovesOnlyDuringPlay) {
    start_play();
    gravity_countdown = 3;
    board_p1.colours[1][5] = Red;
    for (int state : {StateTitle, StateExplanation, StateCountdown, StateTopOut, StateGameOver}) {
        game_state = state;
        for (int i = 0; i < 10; i++) {
            apply_gravity();
        }
    }
    // Five states of ten ticks each take off 50 without a step. The countdown is thus long used up
    // when play starts, so the first tick steps and sets the count anew.
    EXPECT_EQ(gravity_countdown, 3 - 50);
    EXPECT_EQ(board_p1.colours[1][5], Red);

    game_state = StatePlaying;
    apply_gravity();
    EXPECT_EQ(board_p1.colours[1][6], Red) << "the first tick of play steps at once";
    EXPECT_EQ(gravity_countdown, GravityTicks);
}

TEST(RiseBoard, AtInterval1ABoardRisesAPixelEachTickAndARowEvery32) {
    start_play();
    rise_interval = 1;
    for (int column = 0; column < BoardColumns; column++) {
        board_p1.colours[column][11] = (column % 2 == 0) ? Red : Green;
    }
    int old_incoming[6];
    for (int column = 0; column < BoardColumns; column++) {
        old_incoming[column] = board_p1.colours[column][IncomingRow];
    }
    // These 31 ticks give offsets 1 to 31. The 32nd completes a row, so the offset returns to 0,
    // the rows move up by one and a newly drawn row comes in below.
    for (int tick = 1; tick < 32; tick++) {
        rise_board_p1();
        ASSERT_EQ(board_p1.rise_offset, tick);
        ASSERT_EQ(board_p1.rise_ticks, 0);
    }
    EXPECT_EQ(board_p1.colours[0][11], Red) << "no shift before the 32nd pixel";
    rise_board_p1();
    EXPECT_EQ(board_p1.rise_offset, 0);
    for (int column = 0; column < BoardColumns; column++) {
        EXPECT_EQ(board_p1.colours[column][10], (column % 2 == 0) ? Red : Green);
        EXPECT_EQ(board_p1.colours[column][11], old_incoming[column]);
        EXPECT_GE(board_p1.colours[column][IncomingRow], 0);
        EXPECT_LT(board_p1.colours[column][IncomingRow], ColourCount);
    }
    EXPECT_EQ(game_state, StatePlaying);
    EXPECT_EQ(board_p2.rise_offset, 0) << "board 2 rises only through its own step";
}

TEST(RiseBoard, CountsTicksTowardEachPixelAtTheInterval) {
    start_play();
    rise_interval = 25;
    board_p2.rise_ticks = -1;  // as before the first game
    // From -1, 25 ticks reach only 24. The 26th reaches the interval of 25, adds a pixel and sets
    // the count back to 0.
    for (int tick = 0; tick < 25; tick++) {
        rise_board_p2();
    }
    EXPECT_EQ(board_p2.rise_offset, 0) << "one tick later from -1";
    rise_board_p2();
    EXPECT_EQ(board_p2.rise_offset, 1);
    EXPECT_EQ(board_p2.rise_ticks, 0);
}

TEST(RiseBoard, StandsStillWhilePlayfieldCellsClearAndResumesFromTheSameCounts) {
    start_play();
    rise_interval = 3;
    board_p1.rise_offset = 5;
    board_p1.rise_ticks = 2;
    board_p1.colours[4][0] = Grey;
    board_p1.clear_timers[4][0] = 0;  // row 0 counts, timer 0 counts
    // Neither the offset nor the tick count moves while a cell clears, so ticks already gathered
    // are kept: with 2 of 3 counted, the first tick after the clearing gives the pixel.
    for (int i = 0; i < 10; i++) {
        rise_board_p1();
    }
    EXPECT_EQ(board_p1.rise_offset, 5);
    EXPECT_EQ(board_p1.rise_ticks, 2);

    board_p1.clear_timers[4][0] = TimerIdle;
    board_p1.clear_timers[4][IncomingRow] = 5;  // row 12 is not looked at
    rise_board_p1();
    EXPECT_EQ(board_p1.rise_offset, 6);
    EXPECT_EQ(board_p1.rise_ticks, 0);
}

TEST(RiseBoard, TheCursorMovesUpWithTheRowsButNeverAboveRow1) {
    const int cases[][2] = {{1, 1}, {2, 1}, {6, 5}, {11, 10}};
    for (const auto& c : cases) {
        start_play();
        // At offset 31 with 24 of 25 ticks counted, the next call is the one that shifts the rows.
        board_p1.rise_offset = 31;
        board_p1.rise_ticks = 24;
        board_p1.cursor_row = c[0];
        board_p1.cursor_column = 3;
        rise_board_p1();
        EXPECT_EQ(board_p1.cursor_row, c[1]) << "from row " << c[0];
        EXPECT_EQ(board_p1.cursor_column, 3);
    }
}

TEST(RiseBoard, TheRowShiftCarriesTimersAndATopRowBlockEndsPlay) {
    // Each colour is tried, the one with value 0 included, since a check that took any nonzero
    // value for a block would miss it.
    for (int colour = 0; colour < ColourCount; colour++) {
        SCOPED_TRACE(colour);
        start_play();
        board_p1.rise_offset = 31;
        board_p1.rise_ticks = 24;
        board_p2.rise_offset = 31;
        board_p2.rise_ticks = 24;
        board_p1.colours[5][1] = colour;
        board_p1.colours[5][2] = Red;
        board_p1.clear_timers[5][2] = TimerIdle;
        const Board board_2_before = board_p2;

        // The order matters: board 1 tops out and ends play, so board 2, which was also one tick
        // from a shift, finds the state changed and stays still.
        rise_board_p1();
        rise_board_p2();

        EXPECT_EQ(board_p1.colours[5][0], colour);
        EXPECT_EQ(board_p1.colours[5][1], Red);
        EXPECT_EQ(game_state, StateTopOut);
        EXPECT_EQ(0, memcmp(&board_p2, &board_2_before, sizeof(Board))) << "board 2 does not rise in that tick";
    }

    // Blocks in row 1 but none in row 0 after the shift: play goes on.
    start_play();
    board_p1.rise_offset = 31;
    board_p1.rise_ticks = 24;
    board_p1.colours[0][2] = Yellow;
    board_p1.clear_timers[0][2] = TimerIdle;
    rise_board_p1();
    EXPECT_EQ(board_p1.colours[0][1], Yellow);
    EXPECT_EQ(game_state, StatePlaying);
}

// The row the new-row test should let in, worked out from the draws themselves: a row is sent back
// when two equal neighbours are followed by a different colour before the last column.
bool oracle_rejects(const int (&row)[6]) {
    // The last start is column 3, so a pair in columns 4 and 5 is not looked at. Green, Red, Red,
    // Yellow is rejected at column 1; six equal cells pass because no different colour follows.
    for (int column = 0; column + 2 < 6; column++) {
        if (row[column] == row[column + 1] && row[column + 1] != row[column + 2]) {
            return true;
        }
    }
    return false;
}

struct Expected {
    int row[6];
    int tries;
    int next_draw;
};

Expected expected_new_row(unsigned seed) {
    crt_srand(seed);
    Expected expected = {};
    do {
        expected.tries++;
        for (int& cell : expected.row) {
            cell = crt_rand() % 6;
        }
    } while (oracle_rejects(expected.row));
    // The last cell is drawn once more after the row is accepted, so the sixth draw helps to
    // decide but does not reach the board. With one try next_draw is the 8th draw, with two the
    // 14th.
    expected.row[5] = crt_rand() % 6;
    expected.next_draw = crt_rand();
    return expected;
}

// The first seed from which the generator's first six draws make this row.
unsigned seed_for_first_row(const int (&row)[6]) {
    // There are 6^6 = 46656 possible rows, so the range leaves ample room to find one. A result of
    // 0 means none was found, as the search starts at 1. The generator is left partway through its
    // sequence, so callers must seed it again.
    for (unsigned seed = 1; seed < 20000000; seed++) {
        crt_srand(seed);
        bool same = true;
        for (int cell : row) {
            same = same && crt_rand() % 6 == cell;
            if (!same) {
                break;
            }
        }
        if (same) {
            return seed;
        }
    }
    return 0;
}

void shift_in_a_row(unsigned seed) {
    start_play();
    board_p1.rise_offset = 31;
    board_p1.rise_ticks = 24;
    // Seeding directly before the rise makes the generator's first draw the first cell of the new
    // row.
    crt_srand(seed);
    rise_board_p1();
}

TEST(NewRow, RowsWithAPairBeforeTheLastColumnAreDrawnAgain) {
    struct Case {
        const char* name;
        int first_draws[6];
        bool accepted;
    };
    const Case cases[] = {
        {"pair at the start", {Grey, Grey, Blue, Green, Red, Yellow}, false},
        {"pair in the middle", {Blue, Green, Red, Grey, Grey, Yellow}, false},
        {"pair ending at column 2", {Green, Red, Red, Yellow, Blue, Grey}, false},
        {"pair at the end", {Blue, Green, Red, Yellow, Grey, Grey}, true},
        {"six equal", {Red, Red, Red, Red, Red, Red}, true},
        {"no pair", {Grey, Blue, Green, Purple, Red, Yellow}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned seed = seed_for_first_row(c.first_draws);
        ASSERT_NE(seed, 0u);
        const Expected expected = expected_new_row(seed);
        // Holds the prediction against the table's hand-written answer, so the oracle is tested
        // before it is used to judge the game.
        EXPECT_EQ(expected.tries == 1, c.accepted);

        shift_in_a_row(seed);
        for (int column = 0; column < BoardColumns; column++) {
            EXPECT_EQ(board_p1.colours[column][IncomingRow], expected.row[column]) << column;
            EXPECT_EQ(board_p1.clear_timers[column][IncomingRow], TimerIdle);
        }
        // The first five cells of an accepted row are the first draws themselves; column 5 is left
        // out because it is drawn again.
        if (c.accepted) {
            for (int column = 0; column < 5; column++) {
                EXPECT_EQ(board_p1.colours[column][IncomingRow], c.first_draws[column]);
            }
        }
        EXPECT_EQ(crt_rand(), expected.next_draw) << "the last column takes one more draw";
    }
}

TEST(NewRow, AnIncomingRowHoldsAtMostOneRunAtItsRightEnd) {
    for (unsigned seed = 1; seed <= 2000; seed++) {
        shift_in_a_row(seed * 7919);
        const int* row = &board_p1.colours[0][IncomingRow];
        // The array is stored column by column, so the next cell to the right lies BoardRows ints
        // further on.
        auto cell = [&](int column) { return row[column * BoardRows]; };
        // Any equal pair lies in a run that reaches column 4 or 5 and runs to the right end from there.
        for (int column = 0; column < 4; column++) {
            if (cell(column) == cell(column + 1)) {
                // Stops at column 4, because the extra draw for the last column can end a run
                // there: six Reds may become five Reds and a Blue.
                for (int right = column; right < 5; right++) {
                    ASSERT_EQ(cell(right), cell(column)) << "seed " << seed * 7919;
                }
            }
        }
        ASSERT_FALSE(cell(0) == Grey && cell(1) == Grey && cell(2) == Blue);
    }
}

}  // namespace
