/*
 * Leads a battle from the encounter through alternating turns to victory or defeat. A turn goes
 * from its banner to its start, on to the scene that fits the fighter's status, and comes back to
 * a judgement that opens the other side's banner or ends the battle. The encounter, banners and
 * end screens wait for a fresh Z, while turn starts and judgements pick their successor in their
 * first frame, so their changes to gauge and guard happen once per turn.
 */
#include "turn_cycle.h"

#include "battle_data.h"
#include "battle_screen.h"
#include "key_input.h"

namespace {
// The enemy index counts from 0, so the last battle is one below the number of battles.
constexpr int LastEnemyIndex = BattlesPerGame - 1;

// StatusNone and any value without a case lead to the command menu. A new status needs a case here
// and in enemy_turn_scene, or its bearer would act as if unaffected.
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

// A message that waits for a fresh Z: the banners draw their line after the status display.
void banner(const SceneContext& context, const char* line, SceneCode next_scene) {
    draw_battle_background(context);
    draw_current_battle_status(context);
    draw_message_line(1, context.text_colour, "%s", line);
    if (key_pressed(context.key_hold, KeyZ)) *context.scene = next_scene;
}
}  // namespace

void scene_encounter(const SceneContext& context) {
    draw_battle_background(context);
    // The enemy's name must already be in the battle state when this scene is reached.
    draw_message_line(1, context.text_colour, "%sがあらわれた", context.battle->enemy_name);
    if (key_pressed(context.key_hold, KeyZ)) *context.scene = SceneHeroTurnBanner;
}

void scene_hero_turn_banner(const SceneContext& context) { banner(context, "自分のターン", SceneHeroTurnStart); }

void scene_hero_turn_start(const SceneContext& context) {
    BattleState* battle = context.battle;
    draw_battle_background(context);
    *context.scene = hero_turn_scene(battle->hero_status);
    // Drawn before the gauge steps: the raised value shows from the next scene on.
    draw_current_battle_status(context);
    // A hero who is poisoned, paralysed or asleep gains this step too, even if he then loses the
    // turn.
    if (battle->special_gauge < SpecialGaugeFull) battle->special_gauge += 1;
    // A guard left from the hero's last turn ends only now, so it still stood during the enemy's
    // turn.
    battle->hero_guard = 0;
}

void scene_after_hero_action(const SceneContext& context) {
    // Poison can take the hero to 0 or below and still let him act, so his death is first noticed
    // here. With the hero at -3, an enemy at 0 means victory and an enemy at 5 means defeat.
    const BattleState& battle = *context.battle;
    draw_battle_background(context);
    draw_current_battle_status(context);
    // The side just acted upon is judged first, so the hero wins when both are down.
    if (battle.enemy_hp <= 0) {
        *context.scene = SceneVictory;
    } else if (battle.hero_hp > 0) {
        *context.scene = SceneEnemyTurnBanner;
    } else {
        *context.scene = SceneDefeat;
    }
}

void scene_enemy_turn_banner(const SceneContext& context) { banner(context, "敵のターン", SceneEnemyTurnStart); }

void scene_enemy_turn_start(const SceneContext& context) {
    draw_battle_background(context);
    *context.scene = enemy_turn_scene(context.battle->enemy_status);
    draw_current_battle_status(context);
    // Mirrors the hero's guard: it has lasted through the hero's turn and drops here.
    context.battle->enemy_guard = 0;
}

void scene_after_enemy_action(const SceneContext& context) {
    // An enemy poisoned down to -2 still wins if its action brings the hero to 0; with the hero at
    // 1 it loses.
    const BattleState& battle = *context.battle;
    draw_battle_background(context);
    draw_current_battle_status(context);
    // The side just acted upon is judged first, so the enemy wins when both are down.
    if (battle.hero_hp <= 0) {
        *context.scene = SceneDefeat;
    } else if (battle.enemy_hp > 0) {
        *context.scene = SceneHeroTurnBanner;
    } else {
        *context.scene = SceneVictory;
    }
}

void scene_victory(const SceneContext& context) {
    int* enemy_index = &context.battle->enemy_index;
    draw_battle_background(context);
    draw_message_line(1, context.text_colour, "%sに勝った", context.battle->enemy_name);
    // This scene repeats while the message shows, so the index may move only on the fresh Z;
    // otherwise it would rise in each frame.
    if (!key_pressed(context.key_hold, KeyZ)) return;
    // Tested before the increase, so the index stays on the last enemy after the final win.
    if (*enemy_index == LastEnemyIndex) {
        *context.scene = SceneCleared;
    } else {
        *enemy_index += 1;
        *context.scene = SceneInterval;
    }
}

void scene_defeat(const SceneContext& context) {
    draw_battle_background(context);
    draw_message_line(1, context.text_colour, "%sに負けた", context.battle->enemy_name);
    if (key_pressed(context.key_hold, KeyZ)) *context.scene = SceneGameOver;
}
