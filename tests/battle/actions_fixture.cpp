/*
 * Runs scene handlers one frame at a time and turns the draws they make into values a test can
 * compare. A test sets up a battle, picks a scene and runs a frame: the handler is looked up by
 * scene, works on the fixture's own state through pointers, and its draws are returned. Scene and
 * battle persist between frames, so each frame starts from what the last one left.
 */
#include "actions_fixture.h"

#include <ostream>

#include "winbase.h"

std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << "line " << line.number << " \"" << line.text << '"';
}

std::vector<Line> message_lines(const std::vector<Draw>& draws) {
    std::vector<Line> lines;
    for (const Draw& draw : draws) {
        if (draw.picture || draw.x != 25) continue;
        if (draw.y == 350) lines.push_back({1, draw.what});
        if (draw.y == 375) lines.push_back({2, draw.what});
        if (draw.y == 400) lines.push_back({3, draw.what});
    }
    return lines;
}

int status_display_index(const std::vector<Draw>& draws) {
    for (int i = 0; i < static_cast<int>(draws.size()); ++i) {
        if (!draws[i].picture && draws[i].x == 60 && draws[i].y == 50) return i;
    }
    return -1;
}

unsigned seed_giving(int modulus, int value) {
    // Has no upper limit, so value must be a remainder the generator can give, from 0 to modulus -
    // 1.
    for (unsigned seed = 1;; ++seed) {
        crt_srand(seed);
        if (crt_rand() % modulus == value) {
            // The check above used up the matching draw; seeding again makes it the next one.
            crt_srand(seed);
            return seed;
        }
    }
}

SceneContext SceneTest::context(const KeyHold& keys) {
    return SceneContext{&scene, &menu_cursor, keys.hold, text_colour, &images, &hero, enemy_table, &battle};
}

std::vector<Draw> SceneTest::run_handler(SceneHandler handler, const KeyHold& keys) {
    // Drops draws left from earlier, so the result holds this frame's alone.
    take_pending_draws();
    handler(context(keys));
    return take_pending_draws();
}

void ActionsTest::SetUp() {
    LoadedGameTest::SetUp();
    start_battle();
}

void ActionsTest::start_battle(int enemy_row) {
    const EnemySpec& enemy = enemy_table[enemy_row];
    // Returns fields not set below, such as the guards and the last roll, to their initial values
    // between battles.
    battle = BattleState{};
    battle.hero_hp = hero.max_hp;
    battle.hero_mp = hero.max_mp;
    battle.hero_attack = hero.attack;
    battle.hero_magic = hero.magic;
    battle.hero_defence = hero.defence;
    battle.enemy_hp = enemy.max_hp;
    battle.enemy_attack = enemy.attack;
    battle.enemy_defence = enemy.defence;
    battle.enemy_resistance = enemy.resistance;
    battle.enemy_index = enemy_row;
}

std::vector<Draw> ActionsTest::frame(const KeyHold& keys) {
    const SceneHandler handler = scene_handler(scene);
    EXPECT_NE(handler, nullptr) << "scene " << scene;
    if (handler == nullptr) return {};
    return run_handler(handler, keys);
}

std::vector<Draw> ActionsTest::run(SceneCode code, const KeyHold& keys) {
    scene = code;
    return frame(keys);
}

std::vector<Draw> ActionsTest::press_z() { return frame(KeyHold{}.pressed(KeyZ)); }
