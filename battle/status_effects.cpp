#include "status_effects.h"

#include "battle_data.h"
#include "battle_screen.h"

namespace {

// What differs between the hero's and the enemy's side.
struct SideTexts {
    const char* poison;
    const char* poison_cured;
    const char* cannot_move;
    const char* paralysis_cured;
    const char* asleep;
    const char* woken;
    SceneCode acting;
    SceneCode lost_turn;
};

constexpr SideTexts hero_side = {
    "毒のダメージを受けている", "毒がなおった", "体がしびれて動けない", "マヒがなおった",
    "眠ってしまって動けない",   "眠気が覚めた", SceneCommandMenu,       SceneAfterHeroAction,
};

constexpr SideTexts enemy_side = {
    "敵は毒のダメージを受けている", "敵の毒がなおった",   "敵は体がしびれて動けない", "マヒがなおった",
    "敵は眠ってしまって動けない",   "敵は起きてしまった", SceneEnemyDecide,           SceneAfterEnemyAction,
};

// A poisoned bearer always acts, cured or not.
void show_poison_turn(const SideTexts& side, int roll, int text_colour, SceneCode* scene, StatusEffect* status,
                      const int* key_hold) {
    draw_message_line(1, text_colour, "%s", side.poison);
    if (roll % 7 == 0) {
        *status = StatusNone;
        draw_message_line(2, text_colour, "%s", side.poison_cured);
    }
    if (key_pressed(key_hold, KeyZ)) *scene = side.acting;
}

// One roll decides both: divisible by 3 blocks the turn, by 5 cures.
void show_paralysis_turn(const SideTexts& side, int roll, int text_colour, SceneCode* scene, StatusEffect* status,
                         const int* key_hold) {
    const bool blocked = roll % 3 == 0;
    if (blocked) draw_message_line(1, text_colour, "%s", side.cannot_move);
    if (roll % 5 == 0) {
        *status = StatusNone;
        draw_message_line(2, text_colour, "%s", side.paralysis_cured);
    }
    if (key_pressed(key_hold, KeyZ)) *scene = blocked ? side.lost_turn : side.acting;
}

// Waking up still costs this turn.
void show_sleep_turn(const SideTexts& side, int roll, int text_colour, SceneCode* scene, StatusEffect* status,
                     const int* key_hold) {
    draw_message_line(1, text_colour, "%s", side.asleep);
    if (key_pressed(key_hold, KeyZ)) *scene = side.lost_turn;
    if (roll % 3 == 0) {
        draw_message_line(2, text_colour, "%s", side.woken);
        *status = StatusNone;
    }
}

void poison_tick(const ActionView& view, SceneCode* scene, int* hp, int* last_roll, int modulus,
                 SceneCode message_scene) {
    store_roll(last_roll, modulus);
    // Nothing lessens or limits it; deaths are judged after the action.
    *hp -= 10 + *last_roll % 10;
    *scene = message_scene;
    draw_action_background(view);
    draw_action_status(view);
}

using MessageOperation = void (*)(int, int, SceneCode*, StatusEffect*, const int*);

void message_scene(const ActionView& view, SceneCode* scene, StatusEffect* status, MessageOperation operation) {
    draw_action_background(view);
    operation(view.battle->last_roll, view.screen.text_colour, scene, status, view.key_hold);
    // Drawn after the operation, so a cured status loses its icon in this frame.
    draw_action_status(view);
}

}  // namespace

void show_hero_poison_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* hero_status,
                           const int* key_hold) {
    show_poison_turn(hero_side, roll, text_colour, scene, hero_status, key_hold);
}

void show_hero_paralysis_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* hero_status,
                              const int* key_hold) {
    show_paralysis_turn(hero_side, roll, text_colour, scene, hero_status, key_hold);
}

void show_hero_sleep_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* hero_status, const int* key_hold) {
    show_sleep_turn(hero_side, roll, text_colour, scene, hero_status, key_hold);
}

void show_enemy_poison_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* enemy_status,
                            const int* key_hold) {
    show_poison_turn(enemy_side, roll, text_colour, scene, enemy_status, key_hold);
}

void show_enemy_paralysis_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* enemy_status,
                               const int* key_hold) {
    show_paralysis_turn(enemy_side, roll, text_colour, scene, enemy_status, key_hold);
}

void show_enemy_sleep_turn(int roll, int text_colour, SceneCode* scene, StatusEffect* enemy_status,
                           const int* key_hold) {
    show_sleep_turn(enemy_side, roll, text_colour, scene, enemy_status, key_hold);
}

void scene_hero_poison_tick(const ActionView& view, SceneCode* scene, int* hero_hp, int* last_roll) {
    // Modulo 100000 leaves the raw draw (0 to 32767) as the stored roll.
    poison_tick(view, scene, hero_hp, last_roll, 100000, SceneHeroPoisonMessage);
}

void scene_enemy_poison_tick(const ActionView& view, SceneCode* scene, int* enemy_hp, int* last_roll) {
    poison_tick(view, scene, enemy_hp, last_roll, StoredRollModulus, SceneEnemyPoisonMessage);
}

void scene_hero_poison_message(const ActionView& view, SceneCode* scene, StatusEffect* hero_status) {
    message_scene(view, scene, hero_status, show_hero_poison_turn);
}

void scene_hero_paralysis_message(const ActionView& view, SceneCode* scene, StatusEffect* hero_status) {
    message_scene(view, scene, hero_status, show_hero_paralysis_turn);
}

void scene_hero_sleep_message(const ActionView& view, SceneCode* scene, StatusEffect* hero_status) {
    message_scene(view, scene, hero_status, show_hero_sleep_turn);
}

void scene_enemy_poison_message(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status) {
    message_scene(view, scene, enemy_status, show_enemy_poison_turn);
}

void scene_enemy_paralysis_message(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status) {
    message_scene(view, scene, enemy_status, show_enemy_paralysis_turn);
}

void scene_enemy_sleep_message(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status) {
    message_scene(view, scene, enemy_status, show_enemy_sleep_turn);
}
