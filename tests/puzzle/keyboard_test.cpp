/*
 * Presses one key in the running program for each row of a table and compares the game's globals
 * afterwards with what the row expects. A row starts from nothing(), which expects no change, and
 * the helpers wrapped round it return a copy with some expectations altered. check() then starts
 * the program in a fresh process, stores the row's state and two prepared boards, sends the key
 * and reads the result before the window closes. The edge test skips the table and repeats a key
 * at each limit of the cursor.
 */
#include <gtest/gtest.h>

#include "board.h"
#include "game_state.h"
#include "keyboard.h"
#include "puzzle_fixture.h"
#include "win32_testing.h"
#include "window.h"

namespace {

constexpr int Q = 'Q';

// vs, state, menu and key are stored or sent first; the rest is expected afterwards. When
// destroyed is set the other expectations go unread, and when reset is set the cursor and swap
// fields do.
struct KeyCase {
    int vs;
    int state;
    int menu;
    int key;
    // What follows:
    int state_after;
    int menu_after;
    int vs_after;
    int p1_column, p1_row;  // board 1 cursor after the key, from column 2, row 6
    int p2_column, p2_row;
    bool p1_swapped, p2_swapped;
    bool reset, destroyed;
};

constexpr KeyCase nothing(int vs, int state, int menu, int key) {
    // The braces fill KeyCase by position, so its fields and this list must keep the same order.
    // The pairs 2, 6 repeat the cursor that check() gives both boards.
    return {vs, state, menu, key, state, menu, vs, 2, 6, 2, 6, false, false, false, false};
}

// Writes reset as well as the state, so wrapping it round chooses() would turn that row's reset
// back off unless true is passed.
constexpr KeyCase with_state(KeyCase c, int state_after, bool reset = false) {
    c.state_after = state_after;
    c.reset = reset;
    return c;
}

constexpr KeyCase with_menu(KeyCase c, int menu_after) {
    c.menu_after = menu_after;
    return c;
}

// menu_after stays as it was: chooses(nothing(0, StateTitle, 1, VK_SPACE), 1) expects vs_mode to
// go from 0 to 1 while menu_index remains 1.
constexpr KeyCase chooses(KeyCase c, int vs_after) {
    c.state_after = StateExplanation;
    c.vs_after = vs_after;
    c.reset = true;
    return c;
}

constexpr KeyCase destroys(KeyCase c) {
    c.destroyed = true;
    return c;
}

// column and row are the cursor's final cell, not a step: W from row 6 is written as 2, 5.
constexpr KeyCase moves_p1(KeyCase c, int column, int row) {
    c.p1_column = column;
    c.p1_row = row;
    return c;
}

constexpr KeyCase moves_p2(KeyCase c, int column, int row) {
    c.p2_column = column;
    c.p2_row = row;
    return c;
}

constexpr KeyCase swaps_p1(KeyCase c) {
    c.p1_swapped = true;
    return c;
}

constexpr KeyCase swaps_p2(KeyCase c) {
    c.p2_swapped = true;
    return c;
}

// Runs one key press in the real window and checks everything the table says.
void check(const KeyCase& c) {
    SCOPED_TRACE(testing::Message() << "vs " << c.vs << " state " << c.state << " menu " << c.menu << " key 0x"
                                    << std::hex << c.key);
    in_fresh_process([&] {
        bool destroyed = false;
        const int result = run_tilvex_in_this_process([&](HWND window) {
            // Stored from the body, which runs when the message loop first waits, so nothing that
            // start-up writes can replace these values.
            vs_mode = c.vs;
            game_state = c.state;
            menu_index = c.menu;
            for (Board* board : {&board_p1, &board_p2}) {
                // Both boards get the same cursor and colours, so a key that acts on the wrong
                // board shows up in that board's own checks.
                board->cursor_column = 2;
                board->cursor_row = 6;
                board->colours[2][6] = Red;
                board->colours[3][6] = Blue;
                board->colours[0][0] = Yellow;  // a reset empties row 0
            }
            press(window, c.key);
            // Read before the body returns, because the fixture closes a window that is still open
            // right afterwards and the answer would then be the same for each key.
            destroyed = win32_host_window(window) == 0;
            if (destroyed) {
                return;
            }
            EXPECT_EQ(game_state, c.state_after);
            EXPECT_EQ(menu_index, c.menu_after);
            EXPECT_EQ(vs_mode, c.vs_after);
            EXPECT_EQ(board_p1.colours[0][0] == EmptyCell, c.reset) << "reset";
            if (!c.reset) {
                EXPECT_EQ(board_p1.cursor_column, c.p1_column);
                EXPECT_EQ(board_p1.cursor_row, c.p1_row);
                EXPECT_EQ(board_p2.cursor_column, c.p2_column);
                EXPECT_EQ(board_p2.cursor_row, c.p2_row);
                // The cursor covers columns 2 and 3, so a swap brings the Blue of column 3 into
                // column 2.
                EXPECT_EQ(board_p1.colours[2][6], c.p1_swapped ? Blue : Red) << "board 1 swap";
                EXPECT_EQ(board_p2.colours[2][6], c.p2_swapped ? Blue : Red) << "board 2 swap";
            }
        });
        EXPECT_EQ(result, 0);
        // Compared inside the child process, since the flag written there is not visible to the
        // test process.
        EXPECT_EQ(destroyed, c.destroyed);
    });
}

class HandleKey : public testing::Test {
  protected:
    void SetUp() override { enter_test_folder(true); }
};

TEST_F(HandleKey, OnTheTitle) {
    // Space starts a game with vs_mode 0 or 1 on menu entries 0 and 1, does nothing on entry 2 and
    // closes the window on entry 3. Up from 0 wraps to 3 and Down from 3 wraps to 0. R closes the
    // window on entry 3 but starts no game.
    const KeyCase cases[] = {
        chooses(nothing(0, StateTitle, 0, VK_SPACE), 0),
        chooses(nothing(1, StateTitle, 0, VK_SPACE), 0),
        chooses(nothing(0, StateTitle, 1, VK_SPACE), 1),
        nothing(0, StateTitle, 2, VK_SPACE),
        destroys(nothing(0, StateTitle, 3, VK_SPACE)),
        destroys(nothing(1, StateTitle, 3, KeyR)),
        nothing(0, StateTitle, 0, KeyR),
        nothing(1, StateTitle, 1, KeyR),
        nothing(0, StateTitle, 2, KeyR),
        with_menu(nothing(0, StateTitle, 0, VK_UP), 3),
        with_menu(nothing(1, StateTitle, 0, VK_UP), 3),
        with_menu(nothing(0, StateTitle, 0, KeyW), 3),
        with_menu(nothing(1, StateTitle, 2, KeyW), 1),
        with_menu(nothing(0, StateTitle, 3, VK_DOWN), 0),
        with_menu(nothing(1, StateTitle, 3, VK_DOWN), 0),
        with_menu(nothing(0, StateTitle, 1, KeyS), 2),
        with_menu(nothing(1, StateTitle, 3, KeyS), 0),
        nothing(0, StateTitle, 1, VK_RETURN),
        nothing(1, StateTitle, 0, VK_RETURN),
        nothing(1, StateTitle, 0, VK_LEFT),
        nothing(0, StateTitle, 0, KeyA),
        nothing(0, StateTitle, 0, KeyD),
        nothing(0, StateTitle, 0, Q),
    };
    for (const KeyCase& c : cases) {
        check(c);
    }
}

TEST_F(HandleKey, DuringPlay) {
    const KeyCase cases[] = {
        moves_p1(nothing(0, StatePlaying, 0, KeyW), 2, 5),
        moves_p1(nothing(0, StatePlaying, 0, KeyS), 2, 7),
        moves_p1(nothing(0, StatePlaying, 0, KeyA), 1, 6),
        moves_p1(nothing(0, StatePlaying, 0, KeyD), 3, 6),
        swaps_p1(nothing(0, StatePlaying, 0, KeyR)),
        // One-player game: board 2's keys do nothing, and the menu stays.
        nothing(0, StatePlaying, 1, VK_UP),
        nothing(0, StatePlaying, 1, VK_DOWN),
        nothing(0, StatePlaying, 0, VK_LEFT),
        nothing(0, StatePlaying, 0, VK_RIGHT),
        nothing(0, StatePlaying, 0, VK_RETURN),
        nothing(0, StatePlaying, 0, VK_SPACE),
        // Two-player game: both sets of keys.
        moves_p1(nothing(1, StatePlaying, 1, KeyW), 2, 5),
        moves_p1(nothing(1, StatePlaying, 1, KeyD), 3, 6),
        swaps_p1(nothing(1, StatePlaying, 1, KeyR)),
        moves_p2(nothing(1, StatePlaying, 1, VK_UP), 2, 5),
        moves_p2(nothing(1, StatePlaying, 1, VK_DOWN), 2, 7),
        moves_p2(nothing(1, StatePlaying, 1, VK_LEFT), 1, 6),
        moves_p2(nothing(1, StatePlaying, 1, VK_RIGHT), 3, 6),
        swaps_p2(nothing(1, StatePlaying, 1, VK_RETURN)),
        nothing(1, StatePlaying, 1, VK_SPACE),
        nothing(1, StatePlaying, 1, Q),
    };
    for (const KeyCase& c : cases) {
        check(c);
    }
}

TEST_F(HandleKey, CursorsStopAtTheEdgesOfThePlayfield) {
    struct Edge {
        int key;
        int column, row;
        bool board_2;
    };
    // Column 4 is the right limit because the cursor also covers column 5, the last one. Rows stop
    // at 1 and 11, so row 0 is out of the cursor's reach.
    const Edge edges[] = {
        {KeyD, 4, 6, false},    {KeyA, 0, 6, false},   {KeyW, 2, 1, false}, {KeyS, 2, 11, false},
        {VK_RIGHT, 4, 6, true}, {VK_LEFT, 0, 6, true}, {VK_UP, 2, 1, true}, {VK_DOWN, 2, 11, true},
    };
    enter_test_folder(true);
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.key);
        run_tilvex([&](HWND window) {
            vs_mode = 1;
            game_state = StatePlaying;
            Board& board = edge.board_2 ? board_p2 : board_p1;
            board.cursor_column = edge.column;
            board.cursor_row = edge.row;
            // The later presses show that the cursor does not creep past a limit it has already
            // reached.
            for (int i = 0; i < 3; i++) {
                press(window, edge.key);
            }
            EXPECT_EQ(board.cursor_column, edge.column);
            EXPECT_EQ(board.cursor_row, edge.row);
        });
    }
}

TEST_F(HandleKey, InTheOtherScreens) {
    // Leaving the game over screen resets nothing: Space with menu 2 gives StateTitle, with menu 2
    // and the Yellow marker in row 0 still there. The countdown and the top-out ignore the keys
    // tried here.
    const KeyCase cases[] = {
        with_state(nothing(0, StateExplanation, 0, VK_SPACE), StateCountdown),
        with_state(nothing(1, StateExplanation, 1, VK_SPACE), StateCountdown),
        nothing(0, StateExplanation, 0, KeyR),
        nothing(1, StateExplanation, 1, VK_RETURN),
        nothing(0, StateExplanation, 0, KeyW),
        nothing(0, StateCountdown, 0, VK_SPACE),
        nothing(0, StateCountdown, 0, KeyR),
        nothing(0, StateCountdown, 0, KeyW),
        nothing(0, StateCountdown, 0, KeyD),
        nothing(1, StateCountdown, 1, VK_RETURN),
        nothing(1, StateCountdown, 1, VK_UP),
        nothing(0, StateTopOut, 0, VK_SPACE),
        nothing(0, StateTopOut, 0, KeyR),
        nothing(0, StateTopOut, 0, KeyS),
        nothing(1, StateTopOut, 1, VK_RETURN),
        with_state(nothing(0, StateGameOver, 2, VK_SPACE), StateTitle),
        with_state(nothing(1, StateGameOver, 1, KeyR), StateTitle),
        nothing(0, StateGameOver, 0, KeyW),
        nothing(1, StateGameOver, 1, VK_RETURN),
        nothing(1, StateGameOver, 1, VK_LEFT),
    };
    for (const KeyCase& c : cases) {
        check(c);
    }
}

TEST_F(HandleKey, F1ResetsToTheTitleAndEscEndsTheProgramInEveryState) {
    for (int vs : {0, 1}) {
        for (int state : {StateTitle, StateExplanation, StateCountdown, StatePlaying, StateTopOut, StateGameOver}) {
            // F1 is expected to reset even from the title, yet menu 2 and vs_mode stay as they
            // were.
            check(with_state(nothing(vs, state, 2, VK_F1), StateTitle, true));
            check(destroys(nothing(vs, state, 1, VK_ESCAPE)));
        }
    }
}

}  // namespace
