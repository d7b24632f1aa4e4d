/*
 * Starts the whole program on a headless host and checks how it behaves from outside: its window,
 * its start state, its warning box, its timer and its exit. Most tests pass a function that
 * receives the open window, and a second function, where given, prepares the host before that
 * window exists. Two tests call WinMain themselves and act from an idle hook that the message loop
 * calls while it waits. Several tests that count windows or live handles run in a fresh process,
 * so that earlier runs do not add to the counts.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "host_headless.h"
#include "puzzle_fixture.h"
#include "win32_testing.h"
#include "window.h"

namespace {

// The pictures are present by default; the tests of missing ones enter the folder again with their
// own argument.
class Window : public testing::Test {
  protected:
    void SetUp() override { enter_test_folder(true); }
};

TEST_F(Window, OpensOneWindowTitledTilvexWithA720x480ClientArea) {
    in_fresh_process([] {
        // Shows that the function was called at all; without it, a program that ended early would
        // skip the checks inside and still pass.
        bool ran = false;
        const int result = run_tilvex_in_this_process([&](HWND window) {
            ran = true;
            const int host = win32_host_window(window);
            EXPECT_STREQ(headless_window_title(host), "Tilvex");
            EXPECT_TRUE(headless_window_visible(host));
            EXPECT_TRUE(headless_window_has_icon(host));
            EXPECT_EQ(headless_window_count(), 1);
            EXPECT_EQ(FindWindowA("KRVM", "Tilvex"), window);
            RECT client;
            ASSERT_TRUE(GetClientRect(window, &client));
            EXPECT_EQ(client.right - client.left, 720);
            EXPECT_EQ(client.bottom - client.top, 480);
            RECT outer;
            ASSERT_TRUE(GetWindowRect(window, &outer));
            // The corner centres a 720x480 outer rectangle; the fit grows the window from it.
            EXPECT_EQ(outer.left, (1920 - 720) / 2);
            EXPECT_EQ(outer.top, (1080 - 480) / 2);
            // The borders add 4 pixels on the left, right and bottom and 30 at the top, so a
            // client area of 720x480 needs an outer window of 728x514.
            EXPECT_EQ(outer.right - outer.left, 720 + 4 + 4);
            EXPECT_EQ(outer.bottom - outer.top, 480 + 30 + 4);
            EXPECT_EQ(game_state, StateTitle);
            EXPECT_EQ(headless_message_box_count(), 0);
            tick(window);
            EXPECT_EQ(pixel(window, 10, 10), TitleColour);
            EXPECT_EQ(pixel(window, 719, 479), TitleColour);
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(result, 0);
    });
}

TEST_F(Window, EachRunStartsAsANewProcessOfTheProgramDoes) {
    // The first run leaves a two-player game in play with both boards rising.
    run_tilvex([](HWND window) {
        // Moves from the one-player entry, 0, to the two-player entry, 1.
        press(window, VK_DOWN);
        press(window, VK_SPACE);
        press(window, VK_SPACE);
        // 90 ticks pass in the countdown and the other 110 in play, enough for the rise to count.
        tick(window, 200);
        ASSERT_EQ(game_state, StatePlaying);
        ASSERT_EQ(vs_mode, 1);
        // The second run expects -1, which would prove nothing if the first had never moved the
        // count from there.
        ASSERT_NE(board_p1.rise_ticks, -1);
    });
    const int result = run_tilvex([](HWND window) {
        EXPECT_EQ(FindWindowA("KRVM", "Tilvex"), window) << "the only window of its class";
        EXPECT_EQ(headless_window_count(), 1);
        EXPECT_EQ(game_state, StateTitle);
        EXPECT_EQ(vs_mode, 0);
        EXPECT_EQ(menu_index, 0);
        EXPECT_EQ(board_p1.rise_ticks, -1);
        EXPECT_EQ(board_p2.rise_ticks, -1);
    });
    EXPECT_EQ(result, 0);
}

TEST_F(Window, StartsPartlyOffASmallScreen) {
    run_tilvex(
        [](HWND window) {
            RECT outer;
            ASSERT_TRUE(GetWindowRect(window, &outer));
            // The centring formula is not clamped: (640 - 720) / 2 = -40 and (480 - 480) / 2 = 0.
            EXPECT_EQ(outer.left, -40);
            EXPECT_EQ(outer.top, 0);
        },
        [] { headless_set_desktop_size(640, 480); });
}

TEST_F(Window, SeedsTheGeneratorFromTheClockOnceBeforeTheFirstFill) {
    fake_now = 1712345678;
    run_tilvex([](HWND) {
        // Copies are needed because reset_game below overwrites the global boards.
        const Board made_at_creation = board_p1;
        const Board board_2_at_creation = board_p2;
        // The same seed and the same fill have to repeat both boards. An extra draw between
        // seeding and filling would shift the sequence and break the match.
        crt_srand(static_cast<unsigned>(fake_now));
        reset_game();
        EXPECT_EQ(0, memcmp(made_at_creation.colours, board_p1.colours, sizeof board_p1.colours));
        EXPECT_EQ(0, memcmp(board_2_at_creation.colours, board_p2.colours, sizeof board_p2.colours));
    });
}

TEST_F(Window, ASecondCopyEndsAtOnceAndSilently) {
    in_fresh_process([] {
        // Marks the instance key, built from window class and title, as held by someone else. This
        // has to happen before the program starts, as it decides right there whether to go on.
        const auto another_copy_runs = [] {
            char key[256];
            headless_set_held_elsewhere(win32_instance_key("KRVM", "Tilvex", key, sizeof key), 1);
        };
        bool ran = false;
        const int result = run_tilvex_in_this_process([&](HWND) { ran = true; }, another_copy_runs);
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(ran);
        EXPECT_EQ(headless_window_count(), 0);
        EXPECT_EQ(headless_message_box_count(), 0);
        EXPECT_EQ(win32_live_windows(), 0);
    });
}

TEST_F(Window, MissingPicturesGiveOneWarningAndPlayGoesOn) {
    struct Case {
        const char* name;
        // Shorter lists are padded with null pointers, which the removal loop skips.
        const char* removed[3];
        int boxes;
    };
    const Case cases[] = {
        {"all present", {nullptr}, 0},
        {"number strip missing", {"number.bmp", nullptr}, 1},
        {"three missing", {"title.bmp", "cursor.bmp", "explanationVS.bmp"}, 1},
        {"folder missing", {nullptr}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name selects this path, so the text here and in the table must stay equal.
        const bool folder_missing = std::strcmp(c.name, "folder missing") == 0;
        enter_test_folder(!folder_missing);
        for (const char* file : c.removed) {
            if (file != nullptr) {
                // A removal that fails stops the test, so a misspelt file name cannot pass for a
                // missing picture.
                ASSERT_EQ(std::remove((std::string("Images/") + file).c_str()), 0);
            }
        }
        const int result = run_tilvex([&](HWND window) {
            ASSERT_EQ(headless_message_box_count(), c.boxes);
            if (c.boxes == 1) {
                // The caption says "Error" and the text says that loading a bmp failed. One box
                // covers three missing files as well as one.
                EXPECT_STREQ(headless_message_box_caption(0), "エラー");
                EXPECT_STREQ(headless_message_box_text(0), "bmpのロードに失敗しました。");
                EXPECT_EQ(headless_message_box_icon(0), HostIconWarning);
                EXPECT_EQ(headless_message_box_owner(0), win32_host_window(window));
            }
            EXPECT_TRUE(headless_window_visible(win32_host_window(window)));
            tick(window, 3);
            press(window, VK_SPACE);
            press(window, VK_SPACE);
            // More than the 90 frames of the countdown, so play must have begun.
            tick(window, 100);
            EXPECT_EQ(game_state, StatePlaying) << "the game still reacts to keys";
        });
        EXPECT_EQ(result, 0);
    }
}

// Runs while the warning box is open: five timer periods of 20 ms, with the messages dispatched
// after each step so that ticks reach the window procedure inside the box.
void dispatch_ticks_in_the_box(void*) {
    for (int i = 0; i < 5; i++) {
        headless_advance_clock(20);
        win32_dispatch_pending();
    }
}

TEST_F(Window, TicksWhileTheWarningIsOpenDrawNothingAndHarmNothing) {
    enter_test_folder(false);
    const int result = run_tilvex(
        [](HWND window) {
            EXPECT_EQ(headless_message_box_count(), 1);
            EXPECT_EQ(game_state, StateTitle);
            // One press reaches the explanation page, which shows that the ticks in the box left
            // the title state intact.
            press(window, VK_SPACE);
            EXPECT_EQ(game_state, StateExplanation);
        },
        [] { headless_set_message_box_hook(dispatch_ticks_in_the_box, nullptr); });
    EXPECT_EQ(result, 0);
}

// State handed to the idle hook through its context pointer.
struct KeyScript {
    int host_window;
    int presses;
};

// Pushes Esc on the first wait of the loop and just counts later ones. A final count of 1
// therefore means that the loop ended without waiting again.
void press_escape_through_the_queue(void* context) {
    KeyScript& script = *static_cast<KeyScript*>(context);
    if (script.presses++ == 0) {
        script.host_window = win32_host_window(main_window);
        headless_push_key(script.host_window, 1, VK_ESCAPE, 1, 0);
    }
}

TEST_F(Window, EscThroughTheMessageLoopEndsWithZeroAndFreesEverything) {
    in_fresh_process([] {
        KeyScript script = {0, 0};
        headless_set_idle_hook(press_escape_through_the_queue, &script);
        char command_line[] = "";
        const int result = WinMain(winbase_instance(), nullptr, command_line, SW_SHOW);
        // The hook's context points at a local variable, so the hook is removed before that goes
        // out of scope.
        headless_set_idle_hook(nullptr, nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(script.presses, 1);
        EXPECT_EQ(headless_window_count(), 0);
        EXPECT_EQ(win32_live_windows(), 0);
        EXPECT_EQ(win32_live_timers(), 0);
        EXPECT_EQ(win32_live_dcs(), 0);
        EXPECT_EQ(win32_live_bitmaps(), ImageCount) << "the pictures live until the process ends";
    });
}

TEST_F(Window, TheCloseBoxEndsWithZeroDuringPlay) {
    in_fresh_process([] {
        const int result = run_tilvex_in_this_process([](HWND window) {
            press(window, VK_SPACE);
            press(window, VK_SPACE);
            tick(window, 120);
            ASSERT_EQ(game_state, StatePlaying);
            // The message goes straight to the window procedure, so the window is already gone
            // when the call returns and its handle maps to 0.
            main_window_proc(window, WM_CLOSE, 0, 0);
            EXPECT_EQ(win32_host_window(window), 0);
        });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(win32_live_dcs(), 0);
        EXPECT_EQ(win32_live_timers(), 0);
    });
}

TEST_F(Window, OnlyTimer1DrivesTheGame) {
    run_tilvex([](HWND window) {
        press(window, VK_SPACE);
        press(window, VK_SPACE);
        tick(window, 10);
        // A timer message with another id must leave the countdown at 10; the ordinary tick after
        // it makes 11.
        main_window_proc(window, WM_TIMER, 2, 0);
        EXPECT_EQ(countdown_ticks, 10);
        tick(window);
        EXPECT_EQ(countdown_ticks, 11);
    });
}

TEST_F(Window, TheRealTimerTicksEvery20MillisecondsMinimisedOrNot) {
    struct Clock {
        bool minimise;
        int waits;
    };
    for (bool minimise : {false, true}) {
        SCOPED_TRACE(minimise ? "minimised" : "shown");
        in_fresh_process([minimise] {
            Clock clock = {minimise, 0};
            headless_set_idle_hook(
                [](void* context) {
                    // The lambda captures nothing, so that it converts to a plain function
                    // pointer; its state arrives through the context.
                    Clock& c = *static_cast<Clock*>(context);
                    const int window = win32_host_window(main_window);
                    if (c.waits++ == 0) {
                        // Choose the one-player game and leave the explanation page.
                        headless_push_key(window, 57, VK_SPACE, 1, 0);
                        headless_push_key(window, 57, VK_SPACE, 1, 0);
                        if (c.minimise) {
                            headless_push_event(HostEvent{HostEventMinimised, window, 0, 0, 0});
                        }
                    } else if (c.waits == 60) {
                        // Ends the loop on the 60th wait, well before the 90 frames at which the
                        // countdown would turn into play.
                        PostQuitMessage(0);
                    }
                },
                &clock);
            char command_line[] = "";
            WinMain(winbase_instance(), nullptr, command_line, SW_SHOW);
            headless_set_idle_hook(nullptr, nullptr);
            // About one countdown frame per wait of the loop: the game never pauses.
            EXPECT_GE(countdown_ticks, 50);
            EXPECT_LE(countdown_ticks, 60);
            EXPECT_EQ(game_state, StateCountdown);
        });
    }
}

}  // namespace
