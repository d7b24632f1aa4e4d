// One frame of the current screen, composed in the back buffer by rectangle copies and shown whole.
#pragma once

#include "board.h"
#include "win32.h"

// Where the boards lie in the back buffer: cell (column, row) covers 32x32 from its corner below.
constexpr int Board1X = 48;
constexpr int Board2X = 480;
constexpr int BoardY = 48;
constexpr int CellSize = 32;

constexpr int cell_x(int board_x, int column) { return board_x + CellSize * column; }

// A board is drawn `rise_offset` pixels above its rest position.
constexpr int cell_y(const Board& board, int row) { return BoardY + CellSize * row - board.rise_offset; }

extern int loop_column;
extern int loop_row;
extern int digit_value;
extern int digit_x;  // offset from x 318
extern PAINTSTRUCT paint_info;

void render_frame(HWND window);
void draw_cell_p1();
void draw_cell_p2();
void draw_play_time();
void draw_digit();

// Selects picture `index` into image_dc and copies the rectangle into the back buffer.
void copy_image(int index, int x, int y, int width, int height, int source_x, int source_y, DWORD raster_operation);
