// Shared set-up of the battle game's tests: a working folder holding a tiny picture under every path
// the game reads, the headless host, the kit's draw records, and a scripted run of the real WinMain.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle_types.h"
#include "kit_folder_test.h"

// One draw as the kit recorded it: pictures by the path they were loaded from (backslashes kept),
// texts as drawn, both in UTF-8.
struct Draw {
    bool picture;
    int x;
    int y;
    std::string what;

    bool operator==(const Draw&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Draw& draw);

Draw picture(int x, int y, const std::string& path);
Draw text(int x, int y, const std::string& utf8);

// Draws made since the last call (or the last present), then forgotten.
std::vector<Draw> take_pending_draws();
// Texts among the pending draws whose colour is not the one given.
int pending_texts_not_in(int colour);
// Draws of the frame presented last.
std::vector<Draw> presented_draws();

// Hold counters as the frame loop would leave them.
struct KeyHold {
    int hold[KeyCount] = {};
    KeyHold& pressed(int key) {
        hold[key] = 1;
        return *this;
    }
    KeyHold& held(int key) {
        hold[key] = 2;
        return *this;
    }
};

// Exactly these keys (DirectInput codes) down from the next kit_process_messages on, every other key up,
// sent as key events through the headless host; they stay as set until changed.
void hold_keys(const std::vector<int>& dik_codes);
// As if the user closed the kit's window: the next kit_process_messages returns -1.
void close_window();

// Sleep calls since the fixture began (the real wait is replaced), and how many draws were pending
// when the last one came.
int sleep_calls();
unsigned sleep_total_ms();
int draws_before_last_sleep();

// The back buffer's pixel as 0x00RRGGBB.
uint32_t back_buffer_pixel(int x, int y);
// Copies one picture file of the working folder over another (names below image/, UTF-8).
void replace_picture(const char* target, const char* source);

// A fresh process as far as the game can tell: a tiny picture under every path the game reads, in a
// working folder of their own, a new headless host and kit, an unseeded generator and a counting Sleep.
class GameFolderTest : public KitFolderTest {
  protected:
    GameFolderTest();
    void SetUp() override;
    void TearDown() override;
};

// Also starts the kit and loads the pictures and the enemy table as the program's start-up does,
// for tests that call handlers themselves.
class LoadedGameTest : public GameFolderTest {
  protected:
    void SetUp() override;

    GameImages images{};
    EnemySpec enemy_table[EnemyCount] = {};
    int text_colour = 0;
};

// The real WinMain, driven frame by frame. keys[n] are the keys down in frame n + 1 (the first set
// already down when the first frame runs); after the script, Esc. Every presented frame's draws are
// kept. A run longer than frame_limit frames closes the window.
struct GameRun {
    int exit_code = 0;
    std::vector<std::vector<Draw>> frames;
    std::string window_title;  // as the first frame found it
};
GameRun run_game(const std::vector<std::vector<int>>& keys, int frame_limit = 400);
// The same script around any body that runs frames (the body's result is the run's exit code).
GameRun run_frames(const std::vector<std::vector<int>>& keys, int frame_limit, const std::function<int()>& body);
