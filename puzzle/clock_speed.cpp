#include "clock_speed.h"

#include <cstdint>
#include <ctime>

#include "board.h"
#include "game_state.h"
#include "render.h"
#include "window.h"

int clock_start;
int play_seconds;
int play_minutes;
int rise_interval;
int countdown_ticks;
int topout_ticks;

namespace {

int current_time_low_bits() { return static_cast<int>(static_cast<uint32_t>(time(nullptr))); }

int one_player_rise_interval(int minutes, int elapsed) {
    if (minutes >= 5) {
        return 1;
    }
    if (minutes >= 2) {
        return elapsed >= 30 ? 2 : rise_interval;
    }
    if (minutes == 1) {
        return 5;
    }
    if (elapsed >= 30) {
        return 10;
    }
    if (elapsed >= 10) {
        return 15;
    }
    return 25;
}

bool row_0_holds_anything(const Board& board) {
    for (int column = 0; column < BoardColumns; column++) {
        if (board.colours[column][0] >= 0) {
            return true;
        }
    }
    return false;
}

void kill_row(Board& board, int row) {
    for (int column = 0; column < BoardColumns; column++) {
        board.colours[column][row] = DeadBlock;
    }
}

}  // namespace

void update_clock_and_speed() {
    if (game_state != StatePlaying) {
        return;
    }
    const int now = current_time_low_bits();
    // In unsigned arithmetic the difference of the low bits stays exact across their wrap.
    const int elapsed = static_cast<int>(static_cast<uint32_t>(now) - static_cast<uint32_t>(clock_start));
    play_seconds = elapsed;

    if (vs_mode == 0) {
        rise_interval = one_player_rise_interval(play_minutes, elapsed);
    } else {
        rise_interval = 20;
    }

    // The speed above still used the minute before; the frame of this tick shows the new minute.
    if (elapsed >= 60) {
        play_minutes++;
        clock_start = now;
        play_seconds = 0;
    }
}

void step_countdown() {
    countdown_ticks++;
    const int digit = 3 - countdown_ticks / CountdownDigitFrames;
    if (digit >= 1) {
        // number.bmp holds 1 to 9 then 0 on a 20-pixel pitch.
        copy_image(ImageNumber, 350, 180, 18, 30, 20 * (digit - 1), 0, SRCCOPY);
        return;
    }
    game_state = StatePlaying;
    clock_start = current_time_low_bits();
}

void step_topout_fill() {
    topout_ticks++;
    const int frame = topout_ticks;
    const int filled_rows = frame / TopOutRowFrames;
    if (filled_rows >= TopOutRows) {
        game_state = StateGameOver;
    }
    // The fill ends at row 0; a frame beyond it has no row left to kill.
    if (frame % TopOutRowFrames != 0 || filled_rows > TopOutRows) {
        return;
    }
    // Only a board with something in its top row fills: the one that topped out.
    const bool fill_p1 = row_0_holds_anything(board_p1);
    const bool fill_p2 = row_0_holds_anything(board_p2);
    if (fill_p1) {
        kill_row(board_p1, TopOutRows - filled_rows);
    }
    if (fill_p2) {
        kill_row(board_p2, TopOutRows - filled_rows);
    }
}
