/*
 * Casts and reports the spells that cause a status or raise attack or defence, for both sides. A
 * cast scene lasts one frame and moves on to a result scene, which repeats each frame until Z. The
 * result works from what the cast left in the battle state: for a status spell it tests last_roll
 * again through status_spell_takes, so both agree as long as magic and resistance stay unchanged
 * in between. Strengthening is applied in the cast, since a result scene would add it again in
 * each frame.
 */
#include "status_spells.h"

#include "battle_data.h"
#include "battle_screen.h"
#include "key_input.h"

namespace {

// A hero status spell's result: it takes on a target without a status or with the spell's own.
void resolve_hero_status_magic(int had_mp, int hero_magic, int enemy_resistance, int last_roll, int text_colour,
                               const int key_hold[KeyCount], StatusEffect* enemy_status, SceneCode* scene,
                               StatusEffect spell_status, const char* takes_line) {
    // This line stays, and the turn is used up, when the enemy bears another status, or when the
    // MP was short and the enemy bears any status at all.
    const char* line = "うまくきまらなかった";
    SceneCode next = SceneAfterHeroAction;
    if (had_mp) {
        // The spell's own status must pass as well: once the poison cast or the first frame here
        // has set it, later frames have to reach the same line again.
        if (*enemy_status == StatusNone || *enemy_status == spell_status) {
            if (status_spell_takes(last_roll, hero_magic, enemy_resistance)) {
                *enemy_status = spell_status;
                line = takes_line;
            } else {
                line = "攻撃ははずれた";
            }
        }
    } else if (*enemy_status == StatusNone) {
        // Nothing was spent and nothing could happen: the hero chooses again in the same turn.
        line = "MPが足りない";
        next = SceneCommandMenu;
    }
    draw_message_line(1, text_colour, "%s", line);
    if (key_pressed(key_hold, KeyZ)) *scene = next;
}

// The enemy's counterpart has no MP case, so each outcome passes the turn on. The hero's status is
// set here, in the first frame that finds the spell taking.
void resolve_enemy_status_magic(int hero_magic, int enemy_resistance, int last_roll, int text_colour,
                                const int key_hold[KeyCount], StatusEffect* hero_status, SceneCode* scene,
                                StatusEffect spell_status, const char* cast_line, const char* takes_line) {
    draw_message_line(1, text_colour, "%s", cast_line);
    const char* line = "しかしうまくきまらなかった";
    // A hero with a different status keeps it and the default line shows. His having this very
    // status passes, so the frames after the first repeat their result.
    if (*hero_status == StatusNone || *hero_status == spell_status) {
        if (status_spell_takes(last_roll, hero_magic, enemy_resistance)) {
            *hero_status = spell_status;
            line = takes_line;
        } else {
            line = "攻撃ははずれた";
        }
    }
    draw_message_line(2, text_colour, "%s", line);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

// Cast step of a hero status spell. Only poison sets the status here; paralysis and sleep leave it to
// their result screen.
void cast_hero_status_magic(const SceneContext& context, int cost, SceneCode result_scene, bool sets_poison) {
    BattleState* battle = context.battle;
    // Rolled even when the MP is short.
    store_roll(&battle->last_roll);
    // Kept before the cost is taken off, because the result screen could not work it out from the
    // reduced MP: 4 MP pay for a cost of 4 and leave 0, which would then look too little.
    battle->cast_had_mp = battle->hero_mp >= cost;
    // MP is paid only when the roll succeeds. With magic 20 and resistance 8, a roll of 24 misses
    // and costs nothing, while 25 takes and is paid. The enemy's present status plays no part in
    // this test.
    if (battle->cast_had_mp && status_spell_takes(battle->last_roll, battle->hero_magic, battle->enemy_resistance)) {
        battle->hero_mp -= cost;
        // Poison replaces whatever status the enemy had.
        if (sets_poison) battle->enemy_status = StatusPoison;
    }
    end_step_scene(context, result_scene);
}

// Needs no roll and sets no upper limit on the value. With 5 MP the step is added and 0 MP remain;
// with 4 nothing changes, and the result screen sends the hero back to the command menu.
void cast_hero_strengthening(const SceneContext& context, int* value, SceneCode result_scene) {
    BattleState* battle = context.battle;
    battle->cast_had_mp = battle->hero_mp >= StrengtheningCost;
    if (battle->cast_had_mp) {
        *value += StrengtheningStep;
        battle->hero_mp -= StrengtheningCost;
    }
    end_step_scene(context, result_scene);
}

// The enemy has no MP to check, so this spell cannot fail. The step is added on each call, so the
// scene must end in this frame.
void cast_enemy_strengthening(const SceneContext& context, int* value, SceneCode result_scene) {
    *value += StrengtheningStep;
    end_step_scene(context, result_scene);
}

void hero_status_result_scene(const SceneContext& context, StatusEffect spell_status, const char* takes_line) {
    BattleState* battle = context.battle;
    draw_battle_background(context);
    resolve_hero_status_magic(battle->cast_had_mp, battle->hero_magic, battle->enemy_resistance, battle->last_roll,
                              context.text_colour, context.key_hold, &battle->enemy_status, context.scene, spell_status,
                              takes_line);
    // Drawn after the result, which may just have set the status, so the display shows it in the
    // same frame.
    draw_current_battle_status(context);
}

void enemy_status_result_scene(const SceneContext& context, StatusEffect spell_status, const char* cast_line,
                               const char* takes_line) {
    BattleState* battle = context.battle;
    draw_battle_background(context);
    resolve_enemy_status_magic(battle->hero_magic, battle->enemy_resistance, battle->last_roll, context.text_colour,
                               context.key_hold, &battle->hero_status, context.scene, spell_status, cast_line,
                               takes_line);
    draw_current_battle_status(context);
}

// Reports a raise that the cast has already made. It changes no battle value, so it can repeat for
// as long as the player waits.
void enemy_strengthening_result_scene(const SceneContext& context, const char* cast_line, const char* result_line) {
    draw_battle_background(context);
    draw_message_line(1, context.text_colour, "%s", cast_line);
    draw_message_line(2, context.text_colour, "%s", result_line);
    if (key_pressed(context.key_hold, KeyZ)) *context.scene = SceneAfterEnemyAction;
    draw_current_battle_status(context);
}

}  // namespace

bool status_spell_takes(int last_roll, int hero_magic, int enemy_resistance) {
    const int divisor = hero_magic - enemy_resistance;
    // The fought enemies' resistance stays below every rolled magic; a spell against a resistance it
    // cannot pass never takes.
    if (divisor <= 0) return false;
    // Magic 15 and resistance 5 give a divisor of 10: a roll of 40 misses and 43 takes. A wider
    // gap misses less often, while a gap of 1 leaves remainder 0 for any roll and so never takes.
    // The early return also keeps a zero divisor away from this line.
    return last_roll % divisor != 0;
}

void show_hero_attack_up_result(int had_mp, int text_colour, const int key_hold[KeyCount], SceneCode* scene) {
    // The text itself is the format here, so a percent sign added to it would be read as a format
    // specifier.
    draw_message_line(1, text_colour, had_mp ? "攻撃力があがった" : "MPが足りない");
    // A paid spell ends the hero's action; with too little MP he chooses again in the same turn.
    if (key_pressed(key_hold, KeyZ)) *scene = had_mp ? SceneAfterHeroAction : SceneCommandMenu;
}

void show_hero_defence_up_result(int had_mp, int text_colour, const int key_hold[KeyCount], SceneCode* scene) {
    if (had_mp) {
        draw_message_line(1, text_colour, "防御力があがった");
        if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterHeroAction;
    } else {
        // This one screen passes on while Z is merely held.
        draw_message_line(1, text_colour, "MPが足りない");
        if (key_hold[KeyZ] > 0) *scene = SceneCommandMenu;
    }
}

// The last argument lets the cast set the status itself, so poison can replace another status.
// Paralysis and sleep wait for their result screen, which refuses an enemy who bears a different
// one.
void scene_poison_magic(const SceneContext& context) {
    cast_hero_status_magic(context, PoisonMagicCost, ScenePoisonMagicResult, true);
}

void scene_paralysis_magic(const SceneContext& context) {
    cast_hero_status_magic(context, ParalysisMagicCost, SceneParalysisMagicResult, false);
}

void scene_sleep_magic(const SceneContext& context) {
    cast_hero_status_magic(context, SleepMagicCost, SceneSleepMagicResult, false);
}

// The cast gets the address of the value to raise, so attack and defence share one function and
// one cost.
void scene_attack_up(const SceneContext& context) {
    cast_hero_strengthening(context, &context.battle->hero_attack, SceneAttackUpResult);
}

void scene_defence_up(const SceneContext& context) {
    cast_hero_strengthening(context, &context.battle->hero_defence, SceneDefenceUpResult);
}

void scene_poison_magic_result(const SceneContext& context) {
    hero_status_result_scene(context, StatusPoison, "敵は毒におかされた");
}

void scene_paralysis_magic_result(const SceneContext& context) {
    hero_status_result_scene(context, StatusParalysis, "敵は麻痺した");
}

void scene_sleep_magic_result(const SceneContext& context) {
    hero_status_result_scene(context, StatusSleep, "敵は眠った");
}

void scene_attack_up_result(const SceneContext& context) {
    // Banner order: the status display comes before the line.
    draw_battle_background(context);
    draw_current_battle_status(context);
    show_hero_attack_up_result(context.battle->cast_had_mp, context.text_colour, context.key_hold, context.scene);
}

void scene_defence_up_result(const SceneContext& context) {
    draw_battle_background(context);
    show_hero_defence_up_result(context.battle->cast_had_mp, context.text_colour, context.key_hold, context.scene);
    draw_current_battle_status(context);
}

// The roll needs a scene of its own: drawn on the result screen, it would change from frame to
// frame.
void scene_enemy_poison_magic(const SceneContext& context) { scene_store_roll(context, SceneEnemyPoisonMagicResult); }

void scene_enemy_paralysis_magic(const SceneContext& context) {
    scene_store_roll(context, SceneEnemyParalysisMagicResult);
}

void scene_enemy_sleep_magic(const SceneContext& context) { scene_store_roll(context, SceneEnemySleepMagicResult); }

void scene_enemy_attack_up(const SceneContext& context) {
    cast_enemy_strengthening(context, &context.battle->enemy_attack, SceneEnemyAttackUpResult);
}

void scene_enemy_defence_up(const SceneContext& context) {
    cast_enemy_strengthening(context, &context.battle->enemy_defence, SceneEnemyDefenceUpResult);
}

// The status set here takes hold at the hero's next turn start, which sends a poisoned hero to
// SceneHeroPoisonTick before he can act.
void scene_enemy_poison_magic_result(const SceneContext& context) {
    enemy_status_result_scene(context, StatusPoison, "敵はどく魔法を唱えた", "毒におかされてしまった");
}

void scene_enemy_paralysis_magic_result(const SceneContext& context) {
    enemy_status_result_scene(context, StatusParalysis, "敵はマヒ魔法を唱えた", "マヒしてしまった");
}

void scene_enemy_sleep_magic_result(const SceneContext& context) {
    enemy_status_result_scene(context, StatusSleep, "敵はねむり魔法を唱えた", "眠ってしまった");
}

void scene_enemy_attack_up_result(const SceneContext& context) {
    enemy_strengthening_result_scene(context, "敵は攻撃強化魔法を唱えた", "敵の攻撃力が上がった");
}

void scene_enemy_defence_up_result(const SceneContext& context) {
    enemy_strengthening_result_scene(context, "敵は防御強化魔法を唱えた", "敵の防御力が上がった");
}
