#include "turn_cycle.h"

#include "battle_data.h"
#include "battle_screen.h"
#include "key_input.h"

namespace {
constexpr int LastEnemyIndex = BattlesPerGame - 1;

void draw_background(const BattleView& view) { draw_battle_background(view.images->battle_back); }

void draw_status(const BattleState& battle, const BattleView& view) {
    draw_current_battle_status(battle, *view.hero, view.enemy_table, *view.images, view.text_colour);
}

SceneCode hero_turn_scene(StatusEffect status) {
    switch (status) {
        case StatusPoison:
            return SceneHeroPoisonTick;
        case StatusParalysis:
            return SceneHeroParalysisRoll;
        case StatusSleep:
            return SceneHeroSleepRoll;
        default:
            return SceneCommandMenu;
    }
}

SceneCode enemy_turn_scene(StatusEffect status) {
    switch (status) {
        case StatusPoison:
            return SceneEnemyPoisonTick;
        case StatusParalysis:
            return SceneEnemyParalysisRoll;
        case StatusSleep:
            return SceneEnemySleepRoll;
        default:
            return SceneEnemyDecide;
    }
}
}  // namespace

void scene_encounter(SceneCode* scene, const int key_hold[KeyCount], const BattleState& battle,
                     const BattleView& view) {
    draw_background(view);
    draw_message_line(1, view.text_colour, "%sがあらわれた", battle.enemy_name);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneHeroTurnBanner;
}

void scene_hero_turn_banner(SceneCode* scene, const int key_hold[KeyCount], const BattleState& battle,
                            const BattleView& view) {
    draw_background(view);
    draw_status(battle, view);
    draw_message_line(1, view.text_colour, "自分のターン");
    if (key_pressed(key_hold, KeyZ)) *scene = SceneHeroTurnStart;
}

void scene_hero_turn_start(SceneCode* scene, int* special_gauge, int* hero_guard, const BattleState& battle,
                           const BattleView& view) {
    draw_background(view);
    *scene = hero_turn_scene(battle.hero_status);
    // Drawn before the gauge steps: the raised value shows from the next scene on.
    draw_status(battle, view);
    if (*special_gauge < SpecialGaugeFull) *special_gauge += 1;
    *hero_guard = 0;
}

void scene_after_hero_action(SceneCode* scene, const BattleState& battle, const BattleView& view) {
    draw_background(view);
    draw_status(battle, view);
    // The side just acted upon is judged first, so the hero wins when both are down.
    if (battle.enemy_hp <= 0) {
        *scene = SceneVictory;
    } else if (battle.hero_hp > 0) {
        *scene = SceneEnemyTurnBanner;
    } else {
        *scene = SceneDefeat;
    }
}

void scene_enemy_turn_banner(SceneCode* scene, const int key_hold[KeyCount], const BattleState& battle,
                             const BattleView& view) {
    draw_background(view);
    draw_status(battle, view);
    draw_message_line(1, view.text_colour, "敵のターン");
    if (key_pressed(key_hold, KeyZ)) *scene = SceneEnemyTurnStart;
}

void scene_enemy_turn_start(SceneCode* scene, int* enemy_guard, const BattleState& battle, const BattleView& view) {
    draw_background(view);
    *scene = enemy_turn_scene(battle.enemy_status);
    draw_status(battle, view);
    *enemy_guard = 0;
}

void scene_after_enemy_action(SceneCode* scene, const BattleState& battle, const BattleView& view) {
    draw_background(view);
    draw_status(battle, view);
    // The side just acted upon is judged first, so the enemy wins when both are down.
    if (battle.hero_hp <= 0) {
        *scene = SceneDefeat;
    } else if (battle.enemy_hp > 0) {
        *scene = SceneHeroTurnBanner;
    } else {
        *scene = SceneVictory;
    }
}

void scene_victory(SceneCode* scene, int* enemy_index, const int key_hold[KeyCount], const BattleState& battle,
                   const BattleView& view) {
    draw_background(view);
    draw_message_line(1, view.text_colour, "%sに勝った", battle.enemy_name);
    if (!key_pressed(key_hold, KeyZ)) return;
    if (*enemy_index == LastEnemyIndex) {
        *scene = SceneCleared;
    } else {
        *enemy_index += 1;
        *scene = SceneInterval;
    }
}

void scene_defeat(SceneCode* scene, const int key_hold[KeyCount], const BattleState& battle, const BattleView& view) {
    draw_background(view);
    draw_message_line(1, view.text_colour, "%sに負けた", battle.enemy_name);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneGameOver;
}
