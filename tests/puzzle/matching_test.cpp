/*
 * Calls the match search and the clear-timer step directly on the two global boards, with no
 * window or message loop. A search test fills cells, calls find_matches() and reads clear_timers,
 * where a newly found idle cell holds ClearTicks. The boards, game_state and vs_mode are shared by
 * the tests, so each set-up begins with start_play_on_empty_boards() and changes what it needs
 * afterwards. The row and column tests take their lines from one table.
 */
#include <gtest/gtest.h>

#include <string>

#include "board.h"
#include "game_state.h"
#include "matching.h"

namespace {

constexpr int A = Green;
constexpr int B = Red;
// Must be 0 or more to count as clearing in expect_line(), and must differ from ClearTicks, or a
// restarted timer would look like one that was kept.
constexpr int RunningTimer = 10;

void clear_board(Board& board) {
    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            board.colours[column][row] = EmptyCell;
            board.clear_timers[column][row] = TimerIdle;
        }
    }
}

// Row 12 always holds blocks during play; this one has no two equal neighbours.
void fill_incoming_row(Board& board) {
    const int row[6] = {Grey, Blue, Purple, Yellow, Grey, Blue};
    for (int column = 0; column < BoardColumns; column++) {
        board.colours[column][IncomingRow] = row[column];
    }
}

void start_play_on_empty_boards() {
    game_state = StatePlaying;
    // The tests that use board 2 need vs_mode 1, as that board is not searched in the one-player
    // game.
    vs_mode = 1;
    clear_board(board_p1);
    clear_board(board_p2);
    fill_incoming_row(board_p1);
    fill_incoming_row(board_p2);
}

// Six cells: "A" idle, "A*" clearing, "B", "." empty, separated by spaces.
struct Cell {
    int colour;
    int timer;
};

// The text must name six cells. A letter other than A or B, such as '.', gives an empty cell. In
// "A A A* B . ." cell 2 comes out as colour A with timer 10 and the others are idle.
void parse_line(const std::string& text, Cell (&cells)[6]) {
    size_t at = 0;
    for (Cell& cell : cells) {
        while (text[at] == ' ') {
            at++;
        }
        const char kind = text[at++];
        cell.colour = kind == 'A' ? A : kind == 'B' ? B : EmptyCell;
        cell.timer = TimerIdle;
        if (at < text.size() && text[at] == '*') {
            cell.timer = RunningTimer;
            at++;
        }
    }
}

struct LineCase {
    const char* cells;
    const char* flagged;  // 'x' for a cell whose timer starts or keeps running because it was flagged
};

// The expected timer of each cell: 20 where an idle cell is flagged, the running timer kept otherwise.
void expect_line(const Cell (&cells)[6], const char* flagged, const int* timers, int stride) {
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(testing::Message() << "cell " << i);
        const int timer = timers[i * stride];
        if (cells[i].timer >= 0) {
            EXPECT_EQ(timer, RunningTimer) << "a clearing cell keeps its timer";
        } else if (flagged[i] == 'x') {
            EXPECT_EQ(timer, ClearTicks);
        } else {
            EXPECT_EQ(timer, TimerIdle);
        }
    }
}

// Where the clearing cell stands decides the outcome. "A A A* B . ." flags its first three, so two
// timers start and the third keeps 10, while "A* A A B . ." flags none. In "A A A A* A A" the
// first cell stays idle although it belongs to the same six.
const LineCase guard_cases[] = {
    {"A A A B B B", "xxxxxx"},   {"A A A* B . .", "xxx---"}, {"A* A A B . .", "------"}, {"A A* A A B .", "-xxx--"},
    {"A A* A* A B .", "------"}, {"A A A A* A A", "-xxxxx"}, {"B A A A A A", "-xxxxx"},  {"A A . A A A", "---xxx"},
    {"A A B A A B", "------"},   {". . . . . .", "------"},
};

TEST(FindMatches, RowRunsFollowTheClearingGuard) {
    for (const LineCase& c : guard_cases) {
        SCOPED_TRACE(c.cells);
        start_play_on_empty_boards();
        Cell cells[6];
        parse_line(c.cells, cells);
        for (int column = 0; column < 6; column++) {
            // Row 11 rests on the filled incoming row, so lines with gaps can be used here without
            // a floating block.
            board_p1.colours[column][11] = cells[column].colour;
            board_p1.clear_timers[column][11] = cells[column].timer;
        }
        find_matches();
        // A row's cells lie in six different columns of the array, so their timers are gathered
        // first; the column test can point straight at its cells.
        int timers[6];
        for (int column = 0; column < 6; column++) {
            timers[column] = board_p1.clear_timers[column][11];
        }
        expect_line(cells, c.flagged, timers, 1);
    }
}

TEST(FindMatches, ColumnRunsFollowTheClearingGuardFromTheTop) {
    for (const LineCase& c : guard_cases) {
        SCOPED_TRACE(c.cells);
        start_play_on_empty_boards();
        Cell cells[6];
        parse_line(c.cells, cells);
        // Column 3, rows 6 to 11, top first; a line with a gap would float, so only full lines stand up.
        bool has_gap = false;
        for (const Cell& cell : cells) {
            has_gap = has_gap || cell.colour == EmptyCell;
        }
        // The lines that remain are "A A A B B B", "A A A A* A A", "B A A A A A" and "A A B A A
        // B".
        if (has_gap) {
            continue;
        }
        for (int i = 0; i < 6; i++) {
            board_p2.colours[3][6 + i] = cells[i].colour;
            board_p2.clear_timers[3][6 + i] = cells[i].timer;
        }
        find_matches();
        expect_line(cells, c.flagged, &board_p2.clear_timers[3][6], 1);
    }
}

TEST(FindMatches, Row11IsThePlayfieldButRow12NeverMatches) {
    start_play_on_empty_boards();
    for (int column = 0; column < 3; column++) {
        board_p1.colours[column][11] = Yellow;
        board_p1.colours[column + 3][IncomingRow] = Purple;
    }
    // A column of three in rows 10, 11 and 12.
    board_p2.colours[0][10] = Blue;
    board_p2.colours[0][11] = Blue;
    board_p2.colours[0][IncomingRow] = Blue;
    board_p2.colours[1][11] = Grey;
    board_p2.colours[1][IncomingRow] = Grey;  // and row 11 beside row 12's same colour
    board_p2.colours[2][IncomingRow] = Grey;

    find_matches();

    for (int column = 0; column < 3; column++) {
        EXPECT_EQ(board_p1.clear_timers[column][11], ClearTicks);
    }
    // Board 2's Blue column has two playfield cells, rows 10 and 11, which is too short without
    // row 12, so no timer at all may start there.
    for (int column = 0; column < BoardColumns; column++) {
        EXPECT_EQ(board_p1.clear_timers[column][IncomingRow], TimerIdle);
        for (int row = 0; row < BoardRows; row++) {
            EXPECT_EQ(board_p2.clear_timers[column][row], TimerIdle) << column << "," << row;
        }
    }
}

TEST(FindMatches, RunsAtTheRightEdgeInEveryRowAndColour) {
    for (int colour = 0; colour < ColourCount; colour++) {
        for (int row = 0; row < PlayfieldRows; row++) {
            SCOPED_TRACE(testing::Message() << "colour " << colour << " row " << row);
            start_play_on_empty_boards();
            // Support under the run so that nothing floats: two other colours in a checkerboard.
            for (int below = row + 1; below < PlayfieldRows; below++) {
                for (int column = 3; column < 6; column++) {
                    // Neighbours differ in both directions and from the run: for colour 0, column
                    // 3 in row 5 adds to 8 and gets colour 1, column 4 adds to 9 and gets colour
                    // 2. For colour 5 the remainder wraps them to 0 and 1.
                    board_p1.colours[column][below] =
                        (column + below) % 2 == 0 ? (colour + 1) % ColourCount : (colour + 2) % ColourCount;
                }
            }
            for (int column = 3; column < 6; column++) {
                board_p1.colours[column][row] = colour;
            }
            find_matches();
            for (int column = 0; column < 6; column++) {
                EXPECT_EQ(board_p1.clear_timers[column][row], column >= 3 ? ClearTicks : TimerIdle);
            }
        }
    }
}

TEST(FindMatches, CrossAndLShapesClearWholeInOneTick) {
    start_play_on_empty_boards();
    // Cross on board 1: row 10 columns 1 to 3, column 2 rows 9 to 11.
    const int cross[][2] = {{1, 10}, {2, 10}, {3, 10}, {2, 9}, {2, 11}};
    for (const auto& cell : cross) {
        board_p1.colours[cell[0]][cell[1]] = Red;
    }
    // Support for the arms of the cross in columns 1 and 3; its middle stands on its own lowest
    // cell.
    board_p1.colours[1][11] = Blue;
    board_p1.colours[3][11] = Grey;
    // L on board 2: column 0 rows 9 to 11 and row 11 columns 0 to 3.
    const int l_shape[][2] = {{0, 9}, {0, 10}, {0, 11}, {1, 11}, {2, 11}, {3, 11}};
    for (const auto& cell : l_shape) {
        board_p2.colours[cell[0]][cell[1]] = Purple;
    }

    find_matches();

    int started_p1 = 0;
    int started_p2 = 0;
    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            // Counting over the whole board shows that nothing outside the shapes started. A cell
            // shared by two runs, like the centre of the cross, counts once, hence 5 and 6.
            started_p1 += board_p1.clear_timers[column][row] == ClearTicks;
            started_p2 += board_p2.clear_timers[column][row] == ClearTicks;
        }
    }
    for (const auto& cell : cross) {
        EXPECT_EQ(board_p1.clear_timers[cell[0]][cell[1]], ClearTicks);
    }
    for (const auto& cell : l_shape) {
        EXPECT_EQ(board_p2.clear_timers[cell[0]][cell[1]], ClearTicks);
    }
    EXPECT_EQ(started_p1, 5);
    EXPECT_EQ(started_p2, 6);
}

TEST(FindMatches, FloatingBlocksDoNotMatch) {
    start_play_on_empty_boards();
    // Row 10, columns 0 to 2, with a gap under column 1 (row 11 empty there).
    for (int column = 0; column < 3; column++) {
        board_p1.colours[column][10] = Green;
    }
    // Columns 0 and 2 are held up, so the one hanging cell in column 1 is enough to keep the three
    // from matching.
    board_p1.colours[0][11] = Blue;
    board_p1.colours[2][11] = Yellow;
    // A column of three floating over a gap lower down.
    board_p1.colours[5][7] = Red;
    board_p1.colours[5][8] = Red;
    board_p1.colours[5][9] = Red;
    // The gap is row 10. The Reds in rows 7 and 8 have a block right below them but hang with it,
    // so direct contact alone is not support.
    board_p1.colours[5][11] = Grey;

    find_matches();

    for (int column = 0; column < BoardColumns; column++) {
        for (int row = 0; row < BoardRows; row++) {
            EXPECT_EQ(board_p1.clear_timers[column][row], TimerIdle) << column << "," << row;
        }
    }
}

TEST(FindMatches, SearchesBoard2OnlyInTheTwoPlayerGameAndOnlyDuringPlay) {
    struct Case {
        int state;
        int vs;
        bool board_1_found;
        bool board_2_found;
    };
    const Case cases[] = {
        {StatePlaying, 1, true, true},  {StatePlaying, 0, true, false}, {StateCountdown, 1, false, false},
        {StateTopOut, 0, false, false}, {StateTitle, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " vs " << c.vs);
        start_play_on_empty_boards();
        // Both boards get the same run, so a difference in the result comes from the state and
        // mode alone.
        for (int column = 0; column < 3; column++) {
            board_p1.colours[column][11] = Blue;
            board_p2.colours[column][11] = Blue;
        }
        // Must follow the set-up call, which stores StatePlaying and 1 in these.
        game_state = c.state;
        vs_mode = c.vs;
        find_matches();
        EXPECT_EQ(board_p1.clear_timers[0][11], c.board_1_found ? ClearTicks : TimerIdle);
        EXPECT_EQ(board_p2.clear_timers[0][11], c.board_2_found ? ClearTicks : TimerIdle);
    }
}

TEST(AdvanceClearTimers, CountsDownThenEmptiesOneStepLaterOnBothBoards) {
    start_play_on_empty_boards();
    board_p1.colours[4][8] = Red;
    // Timers of 2 and 1 keep board 1 one call behind board 2, so three calls show each step: 2, 1,
    // 0, then empty and TimerIdle.
    board_p1.clear_timers[4][8] = 2;
    board_p2.colours[4][8] = Blue;
    board_p2.clear_timers[4][8] = 1;
    board_p2.colours[3][8] = Grey;

    advance_clear_timers(4, 8);
    EXPECT_EQ(board_p1.clear_timers[4][8], 1);
    EXPECT_EQ(board_p2.clear_timers[4][8], 0);
    EXPECT_EQ(board_p2.colours[4][8], Blue) << "a timer that reaches 0 keeps its block for a frame";

    advance_clear_timers(4, 8);
    EXPECT_EQ(board_p1.clear_timers[4][8], 0);
    EXPECT_EQ(board_p2.clear_timers[4][8], TimerIdle);
    EXPECT_EQ(board_p2.colours[4][8], EmptyCell);

    advance_clear_timers(4, 8);
    EXPECT_EQ(board_p1.colours[4][8], EmptyCell);
    EXPECT_EQ(board_p1.clear_timers[4][8], TimerIdle);
    EXPECT_EQ(board_p2.colours[3][8], Grey) << "only the named cell";
}

}  // namespace
