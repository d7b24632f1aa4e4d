#include "render.h"

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "matching.h"
#include "window.h"

int loop_column;
int loop_row;
int digit_value;
int digit_x;
PAINTSTRUCT paint_info;

namespace {

// Picture of a cell value; -1 for empty or anything unknown, which draws nothing.
int image_of_cell(int value) {
    switch (value) {
        case Grey:
            return ImageBlockGrey;
        case Blue:
            return ImageBlockBlue;
        case Green:
            return ImageBlockGreen;
        case Purple:
            return ImageBlockPurple;
        case Red:
            return ImageBlockRed;
        case Yellow:
            return ImageBlockYellow;
        case DeadBlock:
            return ImageDeadBlock;
        default:
            return -1;
    }
}

void draw_cell(const Board& board, int board_x, int image) {
    if (image < 0) {
        return;
    }
    copy_image(image, cell_x(board_x, loop_column), cell_y(board, loop_row), CellSize, CellSize, 0, 0, SRCCOPY);
}

// Right half (picture on black) ORed in, then left half (picture on white) ANDed: the picture over
// whatever is already drawn.
void copy_two_pass(int index, int x, int y, int width, int height) {
    copy_image(index, x, y, width, height, width, 0, SRCPAINT);
    copy_image(index, x, y, width, height, 0, 0, SRCAND);
}

// The cursor reaches 4 pixels beyond its two cells on every side and rises with its board.
void draw_cursor(const Board& board, int board_x) {
    copy_two_pass(ImageCursor, cell_x(board_x, board.cursor_column) - 4, cell_y(board, board.cursor_row) - 4, 72, 40);
}

void draw_title() {
    copy_image(ImageTitle, 0, 0, ClientWidth, ClientHeight, 0, 0, SRCCOPY);
    copy_two_pass(ImageMenuIndicator, 244, 209 + 60 * menu_index, 64, 48);
}

void draw_play_screen() {
    copy_image(ImageBackground, 0, 0, ClientWidth, ClientHeight, 0, 0, SRCCOPY);
    if (game_state == StateTopOut) {
        step_topout_fill();
    }
    for (loop_column = 0; loop_column < BoardColumns; loop_column++) {
        for (loop_row = 0; loop_row < BoardRows; loop_row++) {
            draw_cell_p1();
            draw_cell_p2();
            if (game_state == StatePlaying) {
                advance_clear_timers(loop_column, loop_row);
            }
        }
    }
    draw_play_time();
    copy_image(ImageFrame, 0, 431, ClientWidth, 49, 0, 0, SRCCOPY);
    if (game_state == StatePlaying) {
        draw_cursor(board_p1, Board1X);
        if (vs_mode == 1) {
            draw_cursor(board_p2, Board2X);
        }
    }
    if (game_state == StateGameOver) {
        // Its white leaves the play screen as it is; its dark parts darken it.
        copy_image(ImageGameOver, 300, 140, 128, 64, 0, 0, SRCAND);
    }
    if (game_state == StateCountdown) {
        step_countdown();
    }
}

}  // namespace

void copy_image(int index, int x, int y, int width, int height, int source_x, int source_y, DWORD raster_operation) {
    // A picture that failed to load leaves the one selected before in place.
    HGDIOBJ previous = SelectObject(image_dc, images[index]);
    if (image_dc_original == nullptr) {
        image_dc_original = previous;
    }
    BitBlt(back_dc, x, y, width, height, image_dc, source_x, source_y, raster_operation);
}

void render_frame(HWND window) {
    BeginPaint(window, &paint_info);
    switch (game_state) {
        case StateTitle:
            draw_title();
            break;
        case StateExplanation:
            copy_image(vs_mode == 1 ? ImageExplanationVs : ImageExplanation, 0, 0, ClientWidth, ClientHeight, 0, 0,
                       SRCCOPY);
            break;
        case StatePlaying:
        case StateTopOut:
        case StateGameOver:
        case StateCountdown:
            draw_play_screen();
            break;
        default:
            break;
    }
    BitBlt(window_dc, 0, 0, ClientWidth, ClientHeight, back_dc, 0, 0, SRCCOPY);
    PatBlt(back_dc, 0, 0, ClientWidth, ClientHeight, WHITENESS);
    EndPaint(window, &paint_info);
}

void draw_cell_p1() { draw_cell(board_p1, Board1X, image_of_cell(board_p1.colours[loop_column][loop_row])); }

// In the one-player game board 2 is a wall of dead blocks, whatever its cells hold.
void draw_cell_p2() {
    const int image = vs_mode == 1 ? image_of_cell(board_p2.colours[loop_column][loop_row]) : ImageDeadBlock;
    draw_cell(board_p2, Board2X, image);
}

void draw_play_time() {
    // Right to left: seconds units and tens, then minutes units and tens.
    const int digits[4][2] = {
        {play_seconds % 10, 67}, {play_seconds / 10, 48}, {play_minutes % 10, 19}, {play_minutes / 10, 0}};
    for (const auto& digit : digits) {
        digit_value = digit[0];
        digit_x = digit[1];
        draw_digit();
    }
}

void draw_digit() {
    if (digit_value < 0 || digit_value > 9) {
        return;
    }
    // The strip holds 1 to 9, then 0.
    const int source_x = digit_value == 0 ? 180 : 20 * (digit_value - 1);
    copy_image(ImageNumber, 318 + digit_x, 224, 18, 30, source_x, 0, SRCCOPY);
}
