/*
 * Turns a virtual-key code into menu moves, screen changes, cursor moves and swaps. handle_key
 * offers the press first to the keys shared by both games, then to board 2 in a two-player game,
 * and last to board 1; a stage that returns true ends the chain. What a key does depends largely
 * on game_state, which is defined here with vs_mode and menu_index and read by the clock, board
 * and drawing code.
 */
#include "keyboard.h"

#include "board.h"
#include "game_state.h"

GameState game_state;
int vs_mode;
int menu_index;

namespace {

constexpr int MenuOnePlayer = 0;
constexpr int MenuTwoPlayer = 1;
constexpr int MenuExit = 3;
constexpr int MenuEntries = 4;

// The mode and the screen are written after reset_game, so the choice stands whatever the reset
// leaves in them.
void choose_game(int mode) {
    reset_game();
    vs_mode = mode;
    game_state = StateExplanation;
}

// Returns true when the key chose a game, which ends the handling.
bool keys_for_every_game(WPARAM key, HWND window) {
    if (key == VK_SPACE) {
        if (game_state == StateTitle) {
            if (menu_index == MenuOnePlayer) {
                choose_game(0);
                return true;
            }
            if (menu_index == MenuTwoPlayer) {
                choose_game(1);
                return true;
            }
            if (menu_index == MenuExit) {
                DestroyWindow(window);
            }
        } else if (game_state == StateExplanation) {
            // Play does not start yet: step_countdown moves on to StatePlaying when its count
            // reaches 90, as 3 - 90 / 30 is 0.
            game_state = StateCountdown;
        } else if (game_state == StateGameOver) {
            game_state = StateTitle;
        }
    }
    // W also goes on to keys_for_board_1, but move_cursor ignores it outside StatePlaying. Up from
    // entry 0 gives -1 and wraps to 3.
    if ((key == VK_UP || key == KeyW) && game_state == StateTitle) {
        menu_index--;
        if (menu_index == -1) {
            menu_index = MenuEntries - 1;
        }
    }
    if ((key == VK_DOWN || key == KeyS) && game_state == StateTitle) {
        menu_index++;
        if (menu_index == MenuEntries) {
            menu_index = 0;
        }
    }
    if (key == VK_F1) {
        reset_game();
    }
    if (key == VK_ESCAPE) {
        DestroyWindow(window);
    }
    return false;
}

// Column and row are tested apart, and a step over the edge is dropped, not wrapped: from column 4
// a step right gives 5, above LastCursorColumn, so the cursor keeps its right cell in column 5.
void move_cursor(Board& board, int column_step, int row_step) {
    if (game_state != StatePlaying) {
        return;
    }
    const int column = board.cursor_column + column_step;
    const int row = board.cursor_row + row_step;
    if (column >= 0 && column <= LastCursorColumn) {
        board.cursor_column = column;
    }
    if (row >= FirstCursorRow && row <= LastCursorRow) {
        board.cursor_row = row;
    }
}

// Returns true for every key that belongs to board 2, whether it acted or not.
bool keys_for_board_2(WPARAM key) {
    switch (key) {
        case VK_RETURN:
            if (game_state == StatePlaying) {
                swap_cells(board_p2);
            }
            return true;
        // keys_for_every_game has already destroyed the window for this key.
        case VK_ESCAPE:
            return true;
        case VK_UP:
            move_cursor(board_p2, 0, -1);
            return true;
        case VK_DOWN:
            move_cursor(board_p2, 0, 1);
            return true;
        case VK_RIGHT:
            move_cursor(board_p2, 1, 0);
            return true;
        case VK_LEFT:
            move_cursor(board_p2, -1, 0);
            return true;
        default:
            return false;
    }
}

void keys_for_board_1(WPARAM key, HWND window) {
    switch (key) {
        case KeyR:
            if (game_state == StatePlaying) {
                swap_cells(board_p1);
            } else if (game_state == StateTitle && menu_index == MenuExit) {
                DestroyWindow(window);
            } else if (game_state == StateGameOver) {
                game_state = StateTitle;
            }
            break;
        case KeyW:
            move_cursor(board_p1, 0, -1);
            break;
        case KeyS:
            move_cursor(board_p1, 0, 1);
            break;
        case KeyD:
            move_cursor(board_p1, 1, 0);
            break;
        case KeyA:
            move_cursor(board_p1, -1, 0);
            break;
        default:
            break;
    }
}

}  // namespace

void handle_key(WPARAM key, HWND window) {
    if (keys_for_every_game(key, window)) {
        return;
    }
    if (vs_mode == 1 && keys_for_board_2(key)) {
        return;
    }
    keys_for_board_1(key, window);
}
