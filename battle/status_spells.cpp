#include "status_spells.h"

#include "battle_data.h"
#include "battle_screen.h"

namespace {

// A hero status spell's result: it takes on a target without a status or with the spell's own.
void resolve_hero_status_magic(int had_mp, int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                               int text_colour, StatusEffect* enemy_status, SceneCode* scene, StatusEffect spell_status,
                               const char* takes_line) {
    const char* line = "うまくきまらなかった";
    SceneCode next = SceneAfterHeroAction;
    if (had_mp) {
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

void resolve_enemy_status_magic(int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                int text_colour, StatusEffect* hero_status, SceneCode* scene, StatusEffect spell_status,
                                const char* cast_line, const char* takes_line) {
    draw_message_line(1, text_colour, "%s", cast_line);
    const char* line = "しかしうまくきまらなかった";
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

// Cast step of the hero's paralysis and sleep: the status itself is set by the result screen.
void cast_hero_status_magic(const ActionView& view, SceneCode* scene, int* hero_mp, int* last_roll, int* cast_had_mp,
                            int cost, SceneCode result_scene, StatusEffect* poison_target) {
    const BattleState& battle = *view.battle;
    // Rolled even when the MP is short.
    store_roll(last_roll);
    *cast_had_mp = *hero_mp >= cost;
    if (*cast_had_mp && status_spell_takes(*last_roll, battle.hero_magic, battle.enemy_resistance)) {
        *hero_mp -= cost;
        // Poison alone replaces whatever status the enemy had, here in the cast.
        if (poison_target != nullptr) *poison_target = StatusPoison;
    }
    *scene = result_scene;
    draw_action_background(view);
    draw_action_status(view);
}

void cast_hero_strengthening(const ActionView& view, SceneCode* scene, int* hero_mp, int* value, int* cast_had_mp,
                             SceneCode result_scene) {
    *cast_had_mp = *hero_mp >= StrengtheningCost;
    if (*cast_had_mp) {
        *value += StrengtheningStep;
        *hero_mp -= StrengtheningCost;
    }
    *scene = result_scene;
    draw_action_background(view);
    draw_action_status(view);
}

void cast_enemy_strengthening(const ActionView& view, SceneCode* scene, int* value, SceneCode result_scene) {
    *value += StrengtheningStep;
    *scene = result_scene;
    draw_action_background(view);
    draw_action_status(view);
}

void draw_enemy_strengthening_result(const int* key_hold, int text_colour, SceneCode* scene, const char* cast_line,
                                     const char* result_line) {
    draw_message_line(1, text_colour, "%s", cast_line);
    draw_message_line(2, text_colour, "%s", result_line);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

}  // namespace

bool status_spell_takes(int last_roll, int hero_magic, int enemy_resistance) {
    const int divisor = hero_magic - enemy_resistance;
    // The fought enemies' resistance stays below every rolled magic; a spell against a resistance it
    // cannot pass never takes.
    if (divisor <= 0) return false;
    return last_roll % divisor != 0;
}

void show_hero_poison_magic_result(int had_mp, int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                   int text_colour, StatusEffect* enemy_status, SceneCode* scene) {
    resolve_hero_status_magic(had_mp, hero_magic, enemy_resistance, last_roll, key_hold, text_colour, enemy_status,
                              scene, StatusPoison, "敵は毒におかされた");
}

void resolve_hero_paralysis_magic(int had_mp, int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                  int text_colour, StatusEffect* enemy_status, SceneCode* scene) {
    resolve_hero_status_magic(had_mp, hero_magic, enemy_resistance, last_roll, key_hold, text_colour, enemy_status,
                              scene, StatusParalysis, "敵は麻痺した");
}

void resolve_hero_sleep_magic(int had_mp, int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                              int text_colour, StatusEffect* enemy_status, SceneCode* scene) {
    resolve_hero_status_magic(had_mp, hero_magic, enemy_resistance, last_roll, key_hold, text_colour, enemy_status,
                              scene, StatusSleep, "敵は眠った");
}

void show_hero_attack_up_result(int had_mp, const int* key_hold, int text_colour, SceneCode* scene) {
    draw_message_line(1, text_colour, had_mp ? "攻撃力があがった" : "MPが足りない");
    if (key_pressed(key_hold, KeyZ)) *scene = had_mp ? SceneAfterHeroAction : SceneCommandMenu;
}

void show_hero_defence_up_result(int had_mp, const int* key_hold, int text_colour, SceneCode* scene) {
    if (had_mp) {
        draw_message_line(1, text_colour, "防御力があがった");
        if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterHeroAction;
    } else {
        // This one screen passes on while Z is merely held.
        draw_message_line(1, text_colour, "MPが足りない");
        if (key_hold[KeyZ] > 0) *scene = SceneCommandMenu;
    }
}

void resolve_enemy_poison_magic(int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                int text_colour, StatusEffect* hero_status, SceneCode* scene) {
    resolve_enemy_status_magic(hero_magic, enemy_resistance, last_roll, key_hold, text_colour, hero_status, scene,
                               StatusPoison, "敵はどく魔法を唱えた", "毒におかされてしまった");
}

void resolve_enemy_paralysis_magic(int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                                   int text_colour, StatusEffect* hero_status, SceneCode* scene) {
    resolve_enemy_status_magic(hero_magic, enemy_resistance, last_roll, key_hold, text_colour, hero_status, scene,
                               StatusParalysis, "敵はマヒ魔法を唱えた", "マヒしてしまった");
}

void resolve_enemy_sleep_magic(int hero_magic, int enemy_resistance, int last_roll, const int* key_hold,
                               int text_colour, StatusEffect* hero_status, SceneCode* scene) {
    resolve_enemy_status_magic(hero_magic, enemy_resistance, last_roll, key_hold, text_colour, hero_status, scene,
                               StatusSleep, "敵はねむり魔法を唱えた", "眠ってしまった");
}

void show_enemy_attack_up_result(const int* key_hold, int text_colour, SceneCode* scene) {
    draw_enemy_strengthening_result(key_hold, text_colour, scene, "敵は攻撃強化魔法を唱えた", "敵の攻撃力が上がった");
}

void show_enemy_defence_up_result(const int* key_hold, int text_colour, SceneCode* scene) {
    draw_enemy_strengthening_result(key_hold, text_colour, scene, "敵は防御強化魔法を唱えた", "敵の防御力が上がった");
}

void scene_poison_magic(const ActionView& view, SceneCode* scene, int* hero_mp, StatusEffect* enemy_status,
                        int* last_roll, int* cast_had_mp) {
    cast_hero_status_magic(view, scene, hero_mp, last_roll, cast_had_mp, PoisonMagicCost, ScenePoisonMagicResult,
                           enemy_status);
}

void scene_paralysis_magic(const ActionView& view, SceneCode* scene, int* hero_mp, int* last_roll, int* cast_had_mp) {
    cast_hero_status_magic(view, scene, hero_mp, last_roll, cast_had_mp, ParalysisMagicCost, SceneParalysisMagicResult,
                           nullptr);
}

void scene_sleep_magic(const ActionView& view, SceneCode* scene, int* hero_mp, int* last_roll, int* cast_had_mp) {
    cast_hero_status_magic(view, scene, hero_mp, last_roll, cast_had_mp, SleepMagicCost, SceneSleepMagicResult,
                           nullptr);
}

void scene_attack_up(const ActionView& view, SceneCode* scene, int* hero_mp, int* hero_attack, int* cast_had_mp) {
    cast_hero_strengthening(view, scene, hero_mp, hero_attack, cast_had_mp, SceneAttackUpResult);
}

void scene_defence_up(const ActionView& view, SceneCode* scene, int* hero_mp, int* hero_defence, int* cast_had_mp) {
    cast_hero_strengthening(view, scene, hero_mp, hero_defence, cast_had_mp, SceneDefenceUpResult);
}

void scene_poison_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    show_hero_poison_magic_result(battle.cast_had_mp, battle.hero_magic, battle.enemy_resistance, battle.last_roll,
                                  view.key_hold, view.screen.text_colour, enemy_status, scene);
    draw_action_status(view);
}

void scene_paralysis_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    resolve_hero_paralysis_magic(battle.cast_had_mp, battle.hero_magic, battle.enemy_resistance, battle.last_roll,
                                 view.key_hold, view.screen.text_colour, enemy_status, scene);
    draw_action_status(view);
}

void scene_sleep_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* enemy_status) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    resolve_hero_sleep_magic(battle.cast_had_mp, battle.hero_magic, battle.enemy_resistance, battle.last_roll,
                             view.key_hold, view.screen.text_colour, enemy_status, scene);
    draw_action_status(view);
}

void scene_attack_up_result(const ActionView& view, SceneCode* scene) {
    // Banner order: the status display comes before the line.
    draw_action_background(view);
    draw_action_status(view);
    show_hero_attack_up_result(view.battle->cast_had_mp, view.key_hold, view.screen.text_colour, scene);
}

void scene_defence_up_result(const ActionView& view, SceneCode* scene) {
    draw_action_background(view);
    show_hero_defence_up_result(view.battle->cast_had_mp, view.key_hold, view.screen.text_colour, scene);
    draw_action_status(view);
}

void scene_enemy_attack_up(const ActionView& view, SceneCode* scene, int* enemy_attack) {
    cast_enemy_strengthening(view, scene, enemy_attack, SceneEnemyAttackUpResult);
}

void scene_enemy_defence_up(const ActionView& view, SceneCode* scene, int* enemy_defence) {
    cast_enemy_strengthening(view, scene, enemy_defence, SceneEnemyDefenceUpResult);
}

void scene_enemy_poison_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* hero_status) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    resolve_enemy_poison_magic(battle.hero_magic, battle.enemy_resistance, battle.last_roll, view.key_hold,
                               view.screen.text_colour, hero_status, scene);
    draw_action_status(view);
}

void scene_enemy_paralysis_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* hero_status) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    resolve_enemy_paralysis_magic(battle.hero_magic, battle.enemy_resistance, battle.last_roll, view.key_hold,
                                  view.screen.text_colour, hero_status, scene);
    draw_action_status(view);
}

void scene_enemy_sleep_magic_result(const ActionView& view, SceneCode* scene, StatusEffect* hero_status) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    resolve_enemy_sleep_magic(battle.hero_magic, battle.enemy_resistance, battle.last_roll, view.key_hold,
                              view.screen.text_colour, hero_status, scene);
    draw_action_status(view);
}

void scene_enemy_attack_up_result(const ActionView& view, SceneCode* scene) {
    draw_action_background(view);
    show_enemy_attack_up_result(view.key_hold, view.screen.text_colour, scene);
    draw_action_status(view);
}

void scene_enemy_defence_up_result(const ActionView& view, SceneCode* scene) {
    draw_action_background(view);
    show_enemy_defence_up_result(view.key_hold, view.screen.text_colour, scene);
    draw_action_status(view);
}
