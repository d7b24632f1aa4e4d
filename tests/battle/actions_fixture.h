// Shared set-up of the scene handlers' tests: handlers run one frame at a time over a state of the
// test's own, and their draws read back; for the action scenes, a battle against a chosen enemy row
// with a fixed hero, each scene run through the real handler table.
#pragma once

#include <string>
#include <vector>

#include "battle_fixture.h"
#include "scene_context.h"
#include "scene_table.h"

// A message line as drawn: its number (1 to 3) and its text.
struct Line {
    int number;
    std::string text;
    bool operator==(const Line&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Line& line);

// The message lines among a frame's draws, in drawing order.
std::vector<Line> message_lines(const std::vector<Draw>& draws);
// Index of the first draw of the status display (the enemy's name), or -1.
int status_display_index(const std::vector<Draw>& draws);

// A seed after which the generator's next draw gives value modulo modulus.
unsigned seed_giving(int modulus, int value);

class SceneTest : public LoadedGameTest {
  protected:
    // What a handler sees: this fixture's state and these hold counters.
    SceneContext context(const KeyHold& keys);
    // Runs one frame of the handler with these hold counters; returns its draws.
    std::vector<Draw> run_handler(SceneHandler handler, const KeyHold& keys = KeyHold{});

    HeroStats hero{800, 40, 70, 30, 20};
    BattleState battle{};
    SceneCode scene = SceneCommandMenu;
    int menu_cursor = 0;
};

class ActionsTest : public SceneTest {
  protected:
    void SetUp() override;

    // Runs the handler of the current scene once with these hold counters; returns its draws.
    std::vector<Draw> frame(const KeyHold& keys = KeyHold{});
    // Sets the scene, then runs one frame of it.
    std::vector<Draw> run(SceneCode code, const KeyHold& keys = KeyHold{});
    // One frame of the current scene with a fresh press of Z.
    std::vector<Draw> press_z();

    // A battle against enemy row 0 with hero max HP 800, max MP 40, attack 70, magic 30, defence 20.
    void start_battle(int enemy_row = 0);
};
