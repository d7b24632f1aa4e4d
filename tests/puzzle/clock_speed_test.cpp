/*
 * Checks the play clock, the rise speed that depends on it, and the filling of a board with dead
 * rows after a top-out. The clock tests drive update_clock_and_speed through fake_now, the current
 * time, and clock_start, the time at which the running minute began, both in seconds. reset_game
 * comes before a test's own values, because it returns to the title state and clears the counters.
 * The fill tests call step_topout_fill once per frame and then read the boards and game_state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "puzzle_fixture.h"

namespace {

struct ClockReading {
    int at_seconds;  // time since play began
    int interval;
    int minutes;
    int seconds;
};

// Plays from 0:00, two ticks per second, and checks the readings after the last tick of each listed
// second; the first tick of a second that rolls the minute over is read separately.
void play_and_check(int mode, const ClockReading* readings, int count) {
    reset_game();
    vs_mode = mode;
    game_state = StatePlaying;
    const time_t start = 1700000000;
    fake_now = start;
    clock_start = static_cast<int>(start);
    int next = 0;
    // Runs until the last reading has matched, so at_seconds must rise from one reading to the
    // next; a time already passed would never match and the loop would not end.
    for (int second = 0; next < count; second++) {
        fake_now = start + second;
        update_clock_and_speed();
        // The second tick matters at a roll-over: at second 60 the first one moves to the new
        // minute with the interval still at 10, and this one brings it to 5.
        update_clock_and_speed();
        if (second == readings[next].at_seconds) {
            SCOPED_TRACE(testing::Message() << "at " << second / 60 << ":" << second % 60);
            EXPECT_EQ(rise_interval, readings[next].interval);
            EXPECT_EQ(play_minutes, readings[next].minutes);
            EXPECT_EQ(play_seconds, readings[next].seconds);
            next++;
        }
    }
}

// Readings on both sides of a change, such as 9 and 10 seconds, pin the exact second at which the
// speed steps up. Minutes run on past 59: 3600 seconds read as 60:00.
TEST(UpdateClockAndSpeed, OnePlayerSpeedFollowsPlayTime) {
    const ClockReading readings[] = {
        {0, 25, 0, 0},   {9, 25, 0, 9},   {10, 15, 0, 10}, {29, 15, 0, 29},  {30, 10, 0, 30},
        {59, 10, 0, 59}, {60, 5, 1, 0},   {119, 5, 1, 59}, {130, 5, 2, 10},  {149, 5, 2, 29},
        {150, 2, 2, 30}, {299, 2, 4, 59}, {300, 1, 5, 0},  {3600, 1, 60, 0},
    };
    play_and_check(0, readings, static_cast<int>(std::size(readings)));
}

TEST(UpdateClockAndSpeed, TwoPlayerSpeedIsFixedWhileTheClockRunsTheSame) {
    const ClockReading readings[] = {
        {0, 20, 0, 0}, {10, 20, 0, 10}, {60, 20, 1, 0}, {150, 20, 2, 30}, {300, 20, 5, 0},
    };
    play_and_check(1, readings, static_cast<int>(std::size(readings)));
}

TEST(UpdateClockAndSpeed, TheRollOverTickShowsTheNewMinuteWithTheOldMinutesSpeed) {
    struct Case {
        int minutes;
        int interval_in_the_roll_over_tick;
        int interval_after;
    };
    // From minute 0 the tick at 60 seconds still gives 10, the speed of 0:59; the next tick sees
    // 1:00 and gives 5. Minute 1 has speed 5 on both sides, so nothing changes there.
    const Case cases[] = {{0, 10, 5}, {1, 5, 5}, {4, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        reset_game();
        vs_mode = 0;
        game_state = StatePlaying;
        play_minutes = c.minutes;
        clock_start = 1000;
        fake_now = 1060;
        update_clock_and_speed();
        EXPECT_EQ(rise_interval, c.interval_in_the_roll_over_tick);
        EXPECT_EQ(play_minutes, c.minutes + 1);
        EXPECT_EQ(play_seconds, 0);
        EXPECT_EQ(clock_start, 1060);
        update_clock_and_speed();
        EXPECT_EQ(rise_interval, c.interval_after);
    }
}

TEST(UpdateClockAndSpeed, AJumpPastAMinuteStartsTheNewMinuteAtThatTick) {
    reset_game();
    game_state = StatePlaying;
    clock_start = 5000;
    fake_now = 5050;
    update_clock_and_speed();
    // 75 seconds have passed, but one minute is added and the other 15 seconds are dropped,
    // because the new minute starts at 5075, not at 5060. At 5076 the clock therefore reads 1:01.
    fake_now = 5075;
    update_clock_and_speed();
    EXPECT_EQ(play_minutes, 1);
    EXPECT_EQ(play_seconds, 0);
    fake_now = 5076;
    update_clock_and_speed();
    EXPECT_EQ(play_seconds, 1);
}

TEST(UpdateClockAndSpeed, TheElapsedTimeStaysExactAcrossTheWrapOfTheLow32Bits) {
    reset_game();
    vs_mode = 0;
    game_state = StatePlaying;
    const time_t before_wrap = (static_cast<time_t>(1) << 32) - 3;
    fake_now = before_wrap;
    // The low 32 bits of 2^32 - 3 read as -3 in an int. Twelve seconds later the low bits are 9,
    // and 9 - (-3) = 12, so the wrap does not disturb the difference.
    clock_start = static_cast<int>(static_cast<uint32_t>(before_wrap));
    fake_now = before_wrap + 12;
    update_clock_and_speed();
    EXPECT_EQ(play_seconds, 12);
    EXPECT_EQ(rise_interval, 15);
}

TEST(UpdateClockAndSpeed, StandsStillOutsidePlay) {
    for (int state : {StateTitle, StateExplanation, StateCountdown, StateTopOut, StateGameOver}) {
        reset_game();
        game_state = state;
        play_seconds = 42;
        play_minutes = 3;
        rise_interval = 7;
        clock_start = 100;
        fake_now = 1000;
        // During play, 900 seconds since clock_start would change all four values, so finding them
        // equal shows that the state held the update back.
        update_clock_and_speed();
        EXPECT_EQ(play_seconds, 42);
        EXPECT_EQ(play_minutes, 3);
        EXPECT_EQ(rise_interval, 7);
        EXPECT_EQ(clock_start, 100);
    }
}

bool row_is_dead(const Board& board, int row) {
    for (int column = 0; column < BoardColumns; column++) {
        if (board.colours[column][row] != DeadBlock) {
            return false;
        }
    }
    return true;
}

TEST(StepTopOutFill, KillsARowEveryTenthFrameFromRow11UpOnlyOnTheBoardThatToppedOut) {
    reset_game();
    vs_mode = 1;
    game_state = StateTopOut;
    // A block in row 0 marks board 1 as topped out. The highest block of board 2 is in row 5, so
    // that board must stay as it is.
    board_p1.colours[3][0] = Red;
    board_p1.clear_timers[5][9] = 7;  // was clearing when play ended
    board_p2.colours[0][5] = Blue;
    const Board board_2_before = board_p2;
    int incoming[6];
    for (int column = 0; column < BoardColumns; column++) {
        incoming[column] = board_p1.colours[column][IncomingRow];
    }

    // On past the 120th frame too: there is no row above row 0 to fill.
    for (int frame = 1; frame <= 130; frame++) {
        SCOPED_TRACE(frame);
        step_topout_fill();
        // One more row from the bottom is dead after each ten frames: frame 35 gives 3, which is
        // rows 9 to 11. The cap is needed at frame 130, which would give 13.
        const int dead_rows = std::min(frame / 10, PlayfieldRows);
        for (int row = 0; row < PlayfieldRows; row++) {
            ASSERT_EQ(row_is_dead(board_p1, row), row >= PlayfieldRows - dead_rows) << "row " << row;
        }
        ASSERT_EQ(game_state, frame < 120 ? StateTopOut : StateGameOver);
    }
    EXPECT_EQ(board_p1.clear_timers[5][9], 7);
    for (int column = 0; column < BoardColumns; column++) {
        EXPECT_EQ(board_p1.colours[column][IncomingRow], incoming[column]);
    }
    EXPECT_EQ(0, memcmp(&board_p2, &board_2_before, sizeof(Board)));
}

TEST(StepTopOutFill, OnePlayerBoard2WithEmptyTopRowsIsNeverFilled) {
    reset_game();
    vs_mode = 0;
    game_state = StateTopOut;
    board_p1.colours[0][0] = Grey;
    const Board board_2_before = board_p2;
    for (int frame = 1; frame <= 120; frame++) {
        step_topout_fill();
    }
    EXPECT_TRUE(row_is_dead(board_p1, 0));
    EXPECT_EQ(0, memcmp(&board_p2, &board_2_before, sizeof(Board)));
}

}  // namespace
