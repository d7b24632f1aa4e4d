#include "enemy_actions.h"

#include "battle_data.h"
#include "battle_screen.h"

namespace {

void draw_damage_line(int hits, int damage, int text_colour) {
    if (hits) {
        draw_message_line(2, text_colour, "%dのダメージを受けた", damage);
    } else {
        draw_message_line(2, text_colour, "攻撃ははずれた");
    }
}

int attack_damage(int hero_defence, int enemy_attack, int last_roll, int hero_guard) {
    return battle_damage(enemy_attack - hero_defence, last_roll, hero_guard);
}

int attack_magic_damage(int hero_defence, int enemy_attack, int last_roll) {
    return battle_damage(enemy_attack - hero_defence + EnemyMagicMarginBonus, last_roll, 0);
}

}  // namespace

void show_enemy_attack_result(int hero_defence, int enemy_attack, int last_roll, int hero_guard, int text_colour,
                              SceneCode* scene, const int* key_hold) {
    draw_message_line(1, text_colour, "敵は通常攻撃した");
    const int hits = hero_defence < enemy_attack;
    draw_damage_line(hits, hits ? attack_damage(hero_defence, enemy_attack, last_roll, hero_guard) : 0, text_colour);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

void show_enemy_herb_result(const int* enemy_hp, int enemy_max_hp, int text_colour, SceneCode* scene,
                            const int* key_hold) {
    draw_message_line(1, text_colour, "敵は薬草を使った");
    draw_message_line(2, text_colour, *enemy_hp == enemy_max_hp ? "敵の体力が満タンになった" : "敵が50回復した");
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

void show_enemy_attack_magic_result(int hero_defence, int enemy_attack, int last_roll, int text_colour,
                                    SceneCode* scene, const int* key_hold) {
    draw_message_line(1, text_colour, "敵は攻撃魔法を唱えた");
    const int hits = hero_defence < enemy_attack;
    draw_damage_line(hits, hits ? attack_magic_damage(hero_defence, enemy_attack, last_roll) : 0, text_colour);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

void show_enemy_heal_magic_result(const int* enemy_hp, int enemy_max_hp, int text_colour, SceneCode* scene,
                                  const int* key_hold) {
    draw_message_line(1, text_colour, "敵は回復魔法を唱えた");
    draw_message_line(2, text_colour, *enemy_hp == enemy_max_hp ? "体力が満タンになった" : "100回復した");
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

void scene_enemy_attack(const ActionView& view, SceneCode* scene, int* hero_hp, int* last_roll) {
    const BattleState& battle = *view.battle;
    store_roll(last_roll);
    if (battle.hero_defence < battle.enemy_attack) {
        *hero_hp -= attack_damage(battle.hero_defence, battle.enemy_attack, *last_roll, battle.hero_guard);
    }
    draw_action_background(view);
    *scene = SceneEnemyAttackResult;
    draw_action_status(view);
}

void scene_enemy_attack_result(const ActionView& view, SceneCode* scene) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    show_enemy_attack_result(battle.hero_defence, battle.enemy_attack, battle.last_roll, battle.hero_guard,
                             view.screen.text_colour, scene, view.key_hold);
    draw_action_status(view);
}

void scene_enemy_herb(const ActionView& view, SceneCode* scene, int* enemy_hp) {
    *enemy_hp = healed_hp(*enemy_hp, EnemyHerbHeal, current_enemy(view).max_hp);
    draw_action_background(view);
    *scene = SceneEnemyHerbResult;
    draw_action_status(view);
}

void scene_enemy_herb_result(const ActionView& view, SceneCode* scene) {
    draw_action_background(view);
    show_enemy_herb_result(&view.battle->enemy_hp, current_enemy(view).max_hp, view.screen.text_colour, scene,
                           view.key_hold);
    draw_action_status(view);
}

void scene_enemy_defend(const ActionView& view, SceneCode* scene, int* enemy_guard) {
    draw_action_background(view);
    draw_message_line(1, view.screen.text_colour, "敵は防御した");
    *enemy_guard = 1;
    // Unlike the result screens, a Z still held from an earlier scene passes on here.
    if (view.key_hold[KeyZ] != 0) *scene = SceneAfterEnemyAction;
    draw_action_status(view);
}

void scene_enemy_attack_magic(const ActionView& view, SceneCode* scene, int* hero_hp, int* last_roll) {
    const BattleState& battle = *view.battle;
    store_roll(last_roll);
    if (battle.hero_defence < battle.enemy_attack) {
        *hero_hp -= attack_magic_damage(battle.hero_defence, battle.enemy_attack, *last_roll);
    }
    draw_action_background(view);
    *scene = SceneEnemyAttackMagicResult;
    draw_action_status(view);
}

void scene_enemy_attack_magic_result(const ActionView& view, SceneCode* scene) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    show_enemy_attack_magic_result(battle.hero_defence, battle.enemy_attack, battle.last_roll, view.screen.text_colour,
                                   scene, view.key_hold);
    draw_action_status(view);
}

void scene_enemy_heal_magic(const ActionView& view, SceneCode* scene, int* enemy_hp) {
    *enemy_hp = healed_hp(*enemy_hp, EnemyHealMagicHeal, current_enemy(view).max_hp);
    draw_action_background(view);
    *scene = SceneEnemyHealMagicResult;
    draw_action_status(view);
}

void scene_enemy_heal_magic_result(const ActionView& view, SceneCode* scene) {
    draw_action_background(view);
    show_enemy_heal_magic_result(&view.battle->enemy_hp, current_enemy(view).max_hp, view.screen.text_colour, scene,
                                 view.key_hold);
    draw_action_status(view);
}
