/*
 * Plays the start of a turn for a fighter who is poisoned, paralysed or asleep. A roll scene
 * stores one number in the battle's last_roll and hands over to a message scene, which repeats
 * each frame until Z. The message scene only reads that number, so the outcome holds through all
 * its frames even after the first has cleared the status. Both sides share the code; a SideTexts
 * and a pointer to the bearer's status tell them apart.
 */
#include "status_effects.h"

#include "battle_data.h"
#include "battle_screen.h"
#include "key_input.h"

namespace {

// What differs between the hero's and the enemy's side.
struct SideTexts {
    const char* poison;
    const char* poison_cured;
    const char* cannot_move;
    const char* paralysis_cured;
    const char* asleep;
    const char* woken;
    // The scene for a bearer who may still act; lost_turn skips the action and goes straight to
    // the judgement after it.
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
void show_poison_turn(const SideTexts& side, int roll, int text_colour, const int key_hold[KeyCount],
                      StatusEffect* status, SceneCode* scene) {
    draw_message_line(1, text_colour, "%s", side.poison);
    // The stored roll is tested again in each frame, so the cure is repeated and its line stays up
    // until Z. A roll of 14 cures, 15 does not.
    if (roll % 7 == 0) {
        *status = StatusNone;
        draw_message_line(2, text_colour, "%s", side.poison_cured);
    }
    if (key_pressed(key_hold, KeyZ)) *scene = side.acting;
}

// One roll decides both: divisible by 3 blocks the turn, by 5 cures.
void show_paralysis_turn(const SideTexts& side, int roll, int text_colour, const int key_hold[KeyCount],
                         StatusEffect* status, SceneCode* scene) {
    // A roll of 15 blocks and cures, 9 only blocks, 10 cures and lets the bearer act, and 7 does
    // neither and shows no line.
    const bool blocked = roll % 3 == 0;
    if (blocked) draw_message_line(1, text_colour, "%s", side.cannot_move);
    if (roll % 5 == 0) {
        *status = StatusNone;
        draw_message_line(2, text_colour, "%s", side.paralysis_cured);
    }
    if (key_pressed(key_hold, KeyZ)) *scene = blocked ? side.lost_turn : side.acting;
}

// Waking up still costs this turn.
void show_sleep_turn(const SideTexts& side, int roll, int text_colour, const int key_hold[KeyCount],
                     StatusEffect* status, SceneCode* scene) {
    draw_message_line(1, text_colour, "%s", side.asleep);
    if (key_pressed(key_hold, KeyZ)) *scene = side.lost_turn;
    // A roll of 9 wakes the sleeper, 10 does not. The benefit comes at the bearer's next turn
    // start, which then finds no status.
    if (roll % 3 == 0) {
        draw_message_line(2, text_colour, "%s", side.woken);
        *status = StatusNone;
    }
}

// Takes 10 HP plus the last digit of the roll. A stored roll of 4237 costs 17 HP, and the message
// scene then tests the same roll for the cure: 4237 % 7 is 2, so the poison stays. The damage
// falls on each call, so the scene must end in this frame.
void poison_tick(const SceneContext& context, int* hp, int modulus, SceneCode message_scene) {
    int* last_roll = &context.battle->last_roll;
    store_roll(last_roll, modulus);
    // Nothing lessens or limits it; deaths are judged after the action.
    *hp -= 10 + *last_roll % 10;
    end_step_scene(context, message_scene);
}

using MessageOperation = void (*)(const SideTexts& side, int roll, int text_colour, const int key_hold[KeyCount],
                                  StatusEffect* status, SceneCode* scene);

void message_scene(const SceneContext& context, const SideTexts& side, StatusEffect* status,
                   MessageOperation operation) {
    draw_battle_background(context);
    operation(side, context.battle->last_roll, context.text_colour, context.key_hold, status, context.scene);
    // Drawn after the operation, so a cured status loses its icon in this frame.
    draw_current_battle_status(context);
}

}  // namespace

void scene_hero_poison_tick(const SceneContext& context) {
    // Modulo 100000 leaves the raw draw (0 to 32767) as the stored roll.
    poison_tick(context, &context.battle->hero_hp, 100000, SceneHeroPoisonMessage);
}

void scene_hero_paralysis_roll(const SceneContext& context) { scene_store_roll(context, SceneHeroParalysisMessage); }

void scene_hero_sleep_roll(const SceneContext& context) { scene_store_roll(context, SceneHeroSleepMessage); }

void scene_enemy_poison_tick(const SceneContext& context) {
    // The enemy's damage follows the same rule, but its roll is first reduced by
    // StoredRollModulus.
    poison_tick(context, &context.battle->enemy_hp, StoredRollModulus, SceneEnemyPoisonMessage);
}

void scene_enemy_paralysis_roll(const SceneContext& context) { scene_store_roll(context, SceneEnemyParalysisMessage); }

void scene_enemy_sleep_roll(const SceneContext& context) { scene_store_roll(context, SceneEnemySleepMessage); }

// The side and the status pointer must name the same fighter; mixing them would cure one fighter
// and continue with the other's turn.
void scene_hero_poison_message(const SceneContext& context) {
    message_scene(context, hero_side, &context.battle->hero_status, show_poison_turn);
}

void scene_hero_paralysis_message(const SceneContext& context) {
    message_scene(context, hero_side, &context.battle->hero_status, show_paralysis_turn);
}

void scene_hero_sleep_message(const SceneContext& context) {
    message_scene(context, hero_side, &context.battle->hero_status, show_sleep_turn);
}

void scene_enemy_poison_message(const SceneContext& context) {
    message_scene(context, enemy_side, &context.battle->enemy_status, show_poison_turn);
}

void scene_enemy_paralysis_message(const SceneContext& context) {
    message_scene(context, enemy_side, &context.battle->enemy_status, show_paralysis_turn);
}

void scene_enemy_sleep_message(const SceneContext& context) {
    message_scene(context, enemy_side, &context.battle->enemy_status, show_sleep_turn);
}
