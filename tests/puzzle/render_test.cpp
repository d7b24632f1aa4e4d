/*
 * Runs the game tick by tick and compares chosen pixels of its window with the colours that must
 * be there. Each test hands a function to run_tilvex, which writes the game's global state or
 * presses keys, calls tick to advance and redraw, then samples points with pixel. The pattern fill
 * and the empty playfield give boards without accidental matches, and begin_play skips the menu
 * and the countdown. Boards, state, timers and the fake time are globals shared with the game, so
 * they have to be set before the tick that is meant to show them.
 */
#include <gtest/gtest.h>

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "gravity_rise.h"
#include "keyboard.h"
#include "matching.h"
#include "puzzle_fixture.h"
#include "window.h"

namespace {

// No two equal neighbours in a row or a column.
int pattern(int column, int row) { return (column + 2 * row) % ColourCount; }

// Overwrites the incoming row too and idles the timers, so a tick finds nothing to match, clear or
// drop, and a test sees just the movement it set up.
void fill_with_pattern(Board& board) {
    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            board.colours[column][row] = pattern(column, row);
            board.clear_timers[column][row] = TimerIdle;
        }
    }
}

// Empty playfield over a full incoming row.
void empty_playfield(Board& board) {
    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            board.colours[column][row] = row == IncomingRow ? pattern(column, row) : EmptyCell;
            board.clear_timers[column][row] = TimerIdle;
        }
    }
}

// Jumps straight into play. Taking clock_start from the present fake time makes the elapsed time
// zero, so the clock step does not take the game for a long one and speed up the rise.
void begin_play(int mode) {
    vs_mode = mode;
    game_state = StatePlaying;
    clock_start = static_cast<int>(fake_now);
}

// Centre of a cell on the screen.
int cell_x(int board, int column) { return (board == 1 ? 48 : 480) + 32 * column + 16; }

// Rows are 32 pixels high from y = 48 and move up by the offset: row 1 at offset 20 has its centre
// at 48 + 32 - 20 + 16 = 76.
int cell_y(int row, int rise_offset) { return 48 + 32 * row - rise_offset + 16; }

class Render : public testing::Test {
  protected:
    void SetUp() override { enter_test_folder(true); }
};

TEST_F(Render, TheTitleIndicatorSitsOnTheSelectedEntry) {
    run_tilvex([](HWND window) {
        for (int entry = 0; entry < 4; entry++) {
            SCOPED_TRACE(entry);
            menu_index = entry;
            tick(window);
            // Entries lie 60 pixels apart, so entry 3 has its indicator at 209 + 180 = 389.
            const int y = 209 + 60 * entry;
            EXPECT_EQ(pixel(window, 244, y), IndicatorColour);
            EXPECT_EQ(pixel(window, 244 + 63, y + 47), IndicatorColour);
            EXPECT_EQ(pixel(window, 244 + 32, y + 24), TitleColour) << "the title shows through";
            EXPECT_EQ(pixel(window, 243, y), TitleColour);
            EXPECT_EQ(pixel(window, 244, y - 1), TitleColour);
            EXPECT_EQ(pixel(window, 10, 10), TitleColour);
        }
        // The last pass left entry 3 selected, and its indicator is still on the window.
        EXPECT_EQ(pixel(window, 244, 389), IndicatorColour);
    });
}

TEST_F(Render, TheExplanationPageBelongsToTheChosenGame) {
    run_tilvex([](HWND window) {
        for (int entry : {0, 1}) {
            menu_index = entry;
            // The first pass ends on the explanation page, so the title has to be restored before
            // the second entry can be chosen.
            game_state = StateTitle;
            press(window, VK_SPACE);
            tick(window);
            EXPECT_EQ(pixel(window, 360, 240), entry == 0 ? ExplanationColour : ExplanationVsColour);
        }
    });
}

TEST_F(Render, TheCountdownShowsItsDigitsOverFrozenBoardsThenStartsPlay) {
    run_tilvex([](HWND window) {
        fake_now = 1700000500;
        press(window, VK_SPACE);
        // The first press chooses the entry; this one leaves the explanation page and starts the
        // countdown.
        press(window, VK_SPACE);
        ASSERT_EQ(game_state, StateCountdown);
        // Copied before the first frame, so the cell compared below is the original fill and not
        // whatever the board holds later.
        const Board board_1_before = board_p1;

        struct Frame {
            int frame;
            int digit;  // -1: none
        };
        // A digit lasts 30 frames. The pairs 29/30, 59/60 and 89/90 catch a change that comes one
        // frame early or late.
        const Frame frames[] = {{1, 3}, {29, 3}, {30, 2}, {59, 2}, {60, 1}, {89, 1}, {90, -1}};
        int done = 0;
        for (const Frame& f : frames) {
            SCOPED_TRACE(f.frame);
            // The frame numbers are totals, so the step is a difference: from 1 to 29 is 28 ticks.
            tick(window, f.frame - done);
            done = f.frame;
            EXPECT_EQ(pixel(window, 350 + 9, 180 + 15), f.digit < 0 ? BackgroundColour : digit_colour(f.digit));
            EXPECT_EQ(pixel(window, 350, 180), f.digit < 0 ? BackgroundColour : digit_colour(f.digit));
            EXPECT_EQ(pixel(window, 349, 180), BackgroundColour);
            // Frame 90 already switches to play but is still drawn without a cursor, so the checks
            // below hold for it too.
            EXPECT_EQ(game_state, f.frame < 90 ? StateCountdown : StatePlaying);
            // No cursor, the clock at 00 00, the boards as the reset left them.
            EXPECT_NE(pixel(window, 44 + 64, 44 + 192), CursorColour);
            EXPECT_EQ(pixel(window, 318 + 9, 224 + 15), digit_colour(0));
            EXPECT_EQ(pixel(window, 385 + 9, 224 + 15), digit_colour(0));
            EXPECT_EQ(pixel(window, cell_x(1, 0), cell_y(6, 0)), block_colours[board_1_before.colours[0][6]]);
        }
        EXPECT_EQ(clock_start, 1700000500);
        tick(window);
        EXPECT_EQ(pixel(window, 44 + 64, 44 + 192), CursorColour) << "the first tick of play shows the cursor";
    });
}

TEST_F(Render, OnePlayerBoard2IsAStillWallWithNoCursor) {
    run_tilvex([](HWND window) {
        press(window, VK_SPACE);
        press(window, VK_SPACE);
        for (int state : {StateCountdown, StatePlaying, StateTopOut, StateGameOver}) {
            SCOPED_TRACE(state);
            game_state = state;
            // Play needs more than the state: a current clock start, and a board 1 without matches
            // or gaps that the tick would act on.
            if (state == StatePlaying) {
                begin_play(0);
                fill_with_pattern(board_p1);
            }
            tick(window);
            for (int column = 0; column < BoardColumns; column++) {
                for (int row = 0; row < PlayfieldRows; row++) {
                    ASSERT_EQ(pixel(window, cell_x(2, column), cell_y(row, 0)), DeadColour) << column << "," << row;
                }
            }
            // The corner of a cursor on column 2, row 6 of board 2 would be here, at 476 + 2 * 32
            // and 44 + 6 * 32.
            EXPECT_EQ(pixel(window, 476 + 64, 44 + 192), DeadColour);
            // The frame strip starts at y = 431, so it covers the last pixel line of row 11, which
            // spans 400 to 431.
            EXPECT_EQ(pixel(window, 480, 431), FrameColour);
        }
    });
}

TEST_F(Render, RowsAndCursorsRiseWithTheirBoard) {
    run_tilvex([](HWND window) {
        begin_play(1);
        fill_with_pattern(board_p1);
        fill_with_pattern(board_p2);
        board_p1.rise_offset = 20;
        // A tick count of 0 keeps the coming tick from adding a pixel to the offset; the positions
        // below depend on exactly 20 and 7.
        board_p1.rise_ticks = 0;
        board_p1.cursor_column = 3;
        board_p1.cursor_row = 1;
        board_p2.rise_offset = 7;
        board_p2.rise_ticks = 0;
        board_p2.cursor_column = 0;
        board_p2.cursor_row = 11;
        tick(window);
        ASSERT_EQ(board_p1.rise_offset, 20);

        // Row 0 begins at 48 - 20 = 28, so y = 27 is already background.
        EXPECT_EQ(pixel(window, 48, 28), block_colours[pattern(0, 0)]);
        EXPECT_EQ(pixel(window, 48, 27), BackgroundColour);
        EXPECT_EQ(pixel(window, 48 + 32 * 5 + 31, 28 + 31), block_colours[pattern(5, 0)]);
        // Row 12 shows its top 19 pixel rows above the frame strip.
        EXPECT_EQ(pixel(window, 50, 412), block_colours[pattern(0, 12)]);
        EXPECT_EQ(pixel(window, 50, 430), block_colours[pattern(0, 12)]);
        EXPECT_EQ(pixel(window, 50, 431), FrameColour);
        // Board 1's cursor on row 1 from (140, 56); four pixels beyond its two cells.
        EXPECT_EQ(pixel(window, 140, 56), CursorColour);
        EXPECT_EQ(pixel(window, 140 + 71, 56 + 39), CursorColour);
        EXPECT_NE(pixel(window, 139, 56), CursorColour);
        EXPECT_NE(pixel(window, 140, 55), CursorColour);
        EXPECT_EQ(pixel(window, cell_x(1, 3), cell_y(1, 20)), block_colours[pattern(3, 1)]) << "inside the ring";
        // Board 2's cursor on row 11 with its own offset.
        EXPECT_EQ(pixel(window, 476, 44 + 352 - 7), CursorColour);
        // Row 0 of board 2 begins at 48 - 7 = 41, whatever the offset of board 1.
        EXPECT_EQ(pixel(window, 480, 48 - 7), block_colours[pattern(0, 0)]);
        EXPECT_EQ(pixel(window, 480, 48 - 8), BackgroundColour);
    });
}

TEST_F(Render, TheClockDigitsAndTheGameOverPicture) {
    run_tilvex([](HWND window) {
        struct Reading {
            int minutes, seconds;
        };
        // 109 minutes gives 10 for the tens, which no single digit can show, so that place stays
        // blank while the units still show 9.
        for (const Reading r : {Reading{12, 34}, Reading{7, 50}, Reading{0, 9}, Reading{109, 5}}) {
            SCOPED_TRACE(testing::Message() << r.minutes << ":" << r.seconds);
            game_state = StateGameOver;
            vs_mode = 1;
            // The game-over state does not recompute the time, so the values written here reach
            // the digits unchanged.
            play_minutes = r.minutes;
            play_seconds = r.seconds;
            // Three cells that hold no coloured block: the dead one is drawn in its own colour,
            // while 7 and EmptyCell both leave the background visible.
            board_p1.colours[0][5] = DeadBlock;
            board_p1.colours[1][5] = 7;
            board_p1.colours[2][5] = EmptyCell;
            tick(window);
            const int tens_of_minutes = r.minutes / 10;
            EXPECT_EQ(pixel(window, 318 + 9, 239),
                      tens_of_minutes < 10 ? digit_colour(tens_of_minutes) : BackgroundColour);
            EXPECT_EQ(pixel(window, 337 + 9, 239), digit_colour(r.minutes % 10));
            EXPECT_EQ(pixel(window, 366 + 9, 239), digit_colour(r.seconds / 10));
            EXPECT_EQ(pixel(window, 385 + 9, 239), digit_colour(r.seconds % 10));
            // This point lies in the gap between the pairs: minutes are drawn from 318 and 337,
            // seconds from 366 and 385.
            EXPECT_EQ(pixel(window, 360, 239), BackgroundColour);
            EXPECT_EQ(pixel(window, 317, 239), BackgroundColour);
            EXPECT_EQ(pixel(window, 310, 150), Black);
            EXPECT_EQ(pixel(window, 400, 150), BackgroundColour);
            EXPECT_EQ(pixel(window, cell_x(1, 0), cell_y(5, 0)), DeadColour);
            EXPECT_EQ(pixel(window, cell_x(1, 1), cell_y(5, 0)), BackgroundColour);
            EXPECT_EQ(pixel(window, cell_x(1, 2), cell_y(5, 0)), BackgroundColour);
        }
    });
}

TEST_F(Render, AMatchedBlockBlinksWhiteThenVanishesWhileItsBoardStandsStill) {
    run_tilvex([](HWND window) {
        begin_play(0);
        empty_playfield(board_p1);
        // One run of three on the bottom row with nothing above it to fall. The Grey in column 3
        // is the neighbour that must stay as it is.
        const int row_11[6] = {Red, Red, Red, Grey, Blue, Grey};
        for (int column = 0; column < BoardColumns; column++) {
            board_p1.colours[column][11] = row_11[column];
        }
        // A count that the frozen board has to keep; the tick that first shows the gap makes it 6.
        board_p1.rise_ticks = 5;
        // Ticks t to t + 21: 'W' white square, 'B' the block, '.' nothing.
        const char* life = "WWBBBBBBWWWWWWBBBBBBB.";
        // The end of the string stops the loop after 22 ticks: 2 white, 6 block, 6 white, 7 block,
        // 1 empty.
        for (int t = 0; life[t] != '\0'; t++) {
            SCOPED_TRACE(t);
            tick(window);
            const uint32_t expected = life[t] == 'W' ? White : life[t] == 'B' ? block_colours[Red] : BackgroundColour;
            for (int column = 0; column < 3; column++) {
                EXPECT_EQ(pixel(window, cell_x(1, column), cell_y(11, 0)), expected) << column;
            }
            EXPECT_EQ(pixel(window, cell_x(1, 3), cell_y(11, 0)), block_colours[Grey]);
            EXPECT_EQ(board_p1.rise_ticks, t <= 20 ? 5 : 6) << "frozen from t to t + 20";
        }
    });
}

TEST_F(Render, ASwapThatCompletesARunShowsWhiteInTheNextTick) {
    run_tilvex([](HWND window) {
        begin_play(1);
        empty_playfield(board_p2);
        // Swapping columns 2 and 3 turns Blue Blue Yellow Blue into Blue Blue Blue Yellow.
        const int row_11[6] = {Blue, Blue, Yellow, Blue, Green, Grey};
        for (int column = 0; column < BoardColumns; column++) {
            board_p2.colours[column][11] = row_11[column];
        }
        board_p2.cursor_column = 2;
        board_p2.cursor_row = 11;
        // A tick before the swap shows that the Blues do not match while the Yellow parts them.
        tick(window);
        EXPECT_EQ(pixel(window, cell_x(2, 0), cell_y(11, 0)), block_colours[Blue]);
        // Return swaps on board 2. The blocks change places on the key, and the tick after it
        // finds the run.
        press(window, VK_RETURN);
        tick(window);
        for (int column = 0; column < 3; column++) {
            EXPECT_EQ(pixel(window, cell_x(2, column) - 10, cell_y(11, 0) + 10), White) << column;
        }
        EXPECT_EQ(pixel(window, cell_x(2, 3) - 10, cell_y(11, 0) + 10), block_colours[Yellow]);
    });
}

TEST_F(Render, BlocksThatLandSideBySideMatchInTheNextTick) {
    run_tilvex([](HWND window) {
        begin_play(0);
        empty_playfield(board_p1);
        for (int column = 0; column < 3; column++) {
            board_p1.colours[column][10] = Purple;
        }
        // Makes the gravity step fall in the coming tick, which drops the three blocks from row 10
        // to row 11.
        gravity_countdown = 1;
        tick(window);
        ASSERT_EQ(board_p1.colours[0][11], Purple) << "landed in this tick";
        // A tick does not match blocks that land in it, so the timer is still idle here.
        EXPECT_EQ(board_p1.clear_timers[0][11], TimerIdle);
        tick(window);
        // The tick that finds the run also counts it down once, hence one below ClearTicks.
        EXPECT_EQ(board_p1.clear_timers[0][11], ClearTicks - 1);
        EXPECT_EQ(pixel(window, cell_x(1, 0), cell_y(11, 0)), White);
    });
}

TEST_F(Render, ATopOutFillsTheRowsDeadThenShowsTheGameOverPicture) {
    run_tilvex([](HWND window) {
        begin_play(0);
        fill_with_pattern(board_p1);
        for (int column = 0; column < BoardColumns; column++) {
            board_p1.colours[column][0] = EmptyCell;
        }
        // 31 of a row's 32 pixels have risen, and the next counted tick completes it. The shift
        // brings row 1 into the empty row 0, and the same tick enters StateTopOut.
        board_p1.rise_offset = 31;
        board_p1.rise_ticks = 24;
        gravity_countdown = 100;
        tick(window);
        ASSERT_EQ(game_state, StateTopOut);
        EXPECT_EQ(topout_ticks, 1) << "the fill counts in the frame of the top-out tick";
        EXPECT_NE(pixel(window, 44 + 64, 44 + 160), CursorColour);
        // The fill takes ten ticks a row from the bottom up: 1 + 9 = 10 turns row 11 dead and no
        // other.
        tick(window, 9);
        for (int row = 0; row < PlayfieldRows; row++) {
            // Compares two truth values, so a row that dies too early fails just as a row 11 that
            // is still alive does.
            EXPECT_EQ(pixel(window, cell_x(1, 4), cell_y(row, 0)) == DeadColour, row == 11) << row;
        }
        // 10 + 109 = 119 is one short of the 12 * 10 = 120 ticks that row 0 needs.
        tick(window, 109);
        EXPECT_EQ(game_state, StateTopOut);
        EXPECT_EQ(pixel(window, cell_x(1, 4), cell_y(0, 0)), block_colours[board_p1.colours[4][0]]);
        EXPECT_NE(pixel(window, 310, 150), Black);
        tick(window);
        EXPECT_EQ(game_state, StateGameOver);
        EXPECT_EQ(pixel(window, cell_x(1, 4), cell_y(0, 0)), DeadColour);
        EXPECT_EQ(pixel(window, 310, 150), Black);
        press(window, VK_SPACE);
        tick(window);
        EXPECT_EQ(pixel(window, 10, 10), TitleColour);
    });
}

}  // namespace
