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

void choose_game(int mode)
{
    reset_game();
    vs_mode = mode;
    game_state = StateExplanation;
}

// Returns true when the key chose a game, which ends the handling.
bool keys_for_every_game(WPARAM key, HWND window)
{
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
            game_state = StateCountdown;
        } else if (game_state == StateGameOver) {
            game_state = StateTitle;
        }
    }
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

// Returns true for every key that belongs to board 2, whether it acted or not.
bool keys_for_board_2(WPARAM key)
{
    const bool playing = game_state == StatePlaying;
    Board& board = board_p2;
    switch (key) {
    case VK_RETURN:
        if (playing) {
            swap_cells(board);
        }
        return true;
    case VK_ESCAPE:
        return true;
    case VK_UP:
        if (playing && board.cursor_row > 1) {
            board.cursor_row--;
        }
        return true;
    case VK_DOWN:
        if (playing && board.cursor_row < 11) {
            board.cursor_row++;
        }
        return true;
    case VK_RIGHT:
        if (playing && board.cursor_column < 4) {
            board.cursor_column++;
        }
        return true;
    case VK_LEFT:
        if (playing && board.cursor_column > 0) {
            board.cursor_column--;
        }
        return true;
    default:
        return false;
    }
}

void keys_for_board_1(WPARAM key, HWND window)
{
    const bool playing = game_state == StatePlaying;
    Board& board = board_p1;
    switch (key) {
    case KeyR:
        if (playing) {
            swap_cells(board);
        } else if (game_state == StateTitle && menu_index == MenuExit) {
            DestroyWindow(window);
        } else if (game_state == StateGameOver) {
            game_state = StateTitle;
        }
        break;
    case KeyW:
        if (playing && board.cursor_row > 1) {
            board.cursor_row--;
        }
        break;
    case KeyS:
        if (playing && board.cursor_row < 11) {
            board.cursor_row++;
        }
        break;
    case KeyD:
        if (playing && board.cursor_column < 4) {
            board.cursor_column++;
        }
        break;
    case KeyA:
        if (playing && board.cursor_column > 0) {
            board.cursor_column--;
        }
        break;
    default:
        break;
    }
}

}  // namespace

void handle_key(WPARAM key, HWND window)
{
    if (keys_for_every_game(key, window)) {
        return;
    }
    if (vs_mode == 1 && keys_for_board_2(key)) {
        return;
    }
    keys_for_board_1(key, window);
}
