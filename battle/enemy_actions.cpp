/*
 * Carries out the enemy's attacks, healing and defence. Apart from defending, each action is split
 * in two: a step scene changes HP and names its result scene, and the result scene redraws its
 * message each frame until a fresh press of Z. The result scene stores no damage figure; it works
 * it out again from the same stats, guard and stored roll. Those values must therefore stay
 * unchanged between the two scenes, or the message would differ from the HP lost. Both paths end
 * at SceneAfterEnemyAction.
 */
#include "enemy_actions.h"

#include "battle_data.h"
#include "battle_screen.h"
#include "key_input.h"

namespace {

// The damage is ignored on a miss, which is why callers can pass 0 then.
void draw_damage_line(int hits, int damage, int text_colour) {
    if (hits) {
        draw_message_line(2, text_colour, "%dのダメージを受けた", damage);
    } else {
        draw_message_line(2, text_colour, "攻撃ははずれた");
    }
}

// Used both to subtract HP and to word the message, which keeps the two equal. Callers first check
// that attack exceeds defence, so the margin is at least 1: attack 12 against defence 9 gives 3.
int attack_damage(int hero_defence, int enemy_attack, int last_roll, int hero_guard) {
    return battle_damage(enemy_attack - hero_defence, last_roll, hero_guard);
}

// The guard argument is 0, so the hero's defending does not soften magic. The bonus raises the
// margin, 12 against 9 giving 5, but plays no part in the hit test: equal attack and defence still
// miss.
int attack_magic_damage(int hero_defence, int enemy_attack, int last_roll) {
    return battle_damage(enemy_attack - hero_defence + EnemyMagicMarginBonus, last_roll, 0);
}

// The herb and the heal magic: the enemy's HP rises by the amount, never above its row's maximum.
void enemy_heal(const SceneContext& context, int amount, SceneCode result_scene) {
    int* enemy_hp = &context.battle->enemy_hp;
    *enemy_hp = healed_hp(*enemy_hp, amount, current_enemy(context).max_hp);
    end_step_scene(context, result_scene);
}

using HealResult = void (*)(int enemy_hp, int enemy_max_hp, int text_colour, const int key_hold[KeyCount],
                            SceneCode* scene);

// The herb and the heal magic differ only in their wording, so the message function is passed in.
void enemy_heal_result_scene(const SceneContext& context, HealResult show_result) {
    draw_battle_background(context);
    show_result(context.battle->enemy_hp, current_enemy(context).max_hp, context.text_colour, context.key_hold,
                context.scene);
    draw_current_battle_status(context);
}

}  // namespace

void show_enemy_attack_result(int hero_defence, int enemy_attack, int last_roll, int hero_guard, int text_colour,
                              const int key_hold[KeyCount], SceneCode* scene) {
    draw_message_line(1, text_colour, "敵は通常攻撃した");
    // This must stay the same test as in scene_enemy_attack. It is strict, so 10 against 10
    // misses.
    const int hits = hero_defence < enemy_attack;
    draw_damage_line(hits, hits ? attack_damage(hero_defence, enemy_attack, last_roll, hero_guard) : 0, text_colour);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

void show_enemy_herb_result(int enemy_hp, int enemy_max_hp, int text_colour, const int key_hold[KeyCount],
                            SceneCode* scene) {
    draw_message_line(1, text_colour, "敵は薬草を使った");
    // The HP is already healed here. With a maximum of 80, healing from 30 or from 50 both end at
    // 80 and show the full message. The 50 in the text is separate from EnemyHerbHeal, so change
    // both together.
    draw_message_line(2, text_colour, enemy_hp == enemy_max_hp ? "敵の体力が満タンになった" : "敵が50回復した");
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

void show_enemy_attack_magic_result(int hero_defence, int enemy_attack, int last_roll, int text_colour,
                                    const int key_hold[KeyCount], SceneCode* scene) {
    draw_message_line(1, text_colour, "敵は攻撃魔法を唱えた");
    const int hits = hero_defence < enemy_attack;
    draw_damage_line(hits, hits ? attack_magic_damage(hero_defence, enemy_attack, last_roll) : 0, text_colour);
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

void show_enemy_heal_magic_result(int enemy_hp, int enemy_max_hp, int text_colour, const int key_hold[KeyCount],
                                  SceneCode* scene) {
    draw_message_line(1, text_colour, "敵は回復魔法を唱えた");
    // The 100 is written into the text as well, so it must follow EnemyHealMagicHeal.
    draw_message_line(2, text_colour, enemy_hp == enemy_max_hp ? "体力が満タンになった" : "100回復した");
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterEnemyAction;
}

void scene_enemy_attack(const SceneContext& context) {
    BattleState* battle = context.battle;
    // The roll is kept in the battle state because the result scene needs the same one later. It
    // is drawn on a miss too.
    store_roll(&battle->last_roll);
    if (battle->hero_defence < battle->enemy_attack) {
        // Nothing here stops at zero: 5 HP less 8 damage leaves -3.
        battle->hero_hp -=
            attack_damage(battle->hero_defence, battle->enemy_attack, battle->last_roll, battle->hero_guard);
    }
    end_step_scene(context, SceneEnemyAttackResult);
}

void scene_enemy_attack_result(const SceneContext& context) {
    const BattleState& battle = *context.battle;
    draw_battle_background(context);
    show_enemy_attack_result(battle.hero_defence, battle.enemy_attack, battle.last_roll, battle.hero_guard,
                             context.text_colour, context.key_hold, context.scene);
    draw_current_battle_status(context);
}

void scene_enemy_herb(const SceneContext& context) { enemy_heal(context, EnemyHerbHeal, SceneEnemyHerbResult); }

void scene_enemy_herb_result(const SceneContext& context) { enemy_heal_result_scene(context, show_enemy_herb_result); }

void scene_enemy_defend(const SceneContext& context) {
    draw_battle_background(context);
    draw_message_line(1, context.text_colour, "敵は防御した");
    // This is set again on every frame the scene holds, which changes nothing after the first. The
    // hero's normal attack passes it to battle_damage; his attack magic does not.
    context.battle->enemy_guard = 1;
    // Unlike the result screens, a Z still held from an earlier scene passes on here.
    if (context.key_hold[KeyZ] != 0) *context.scene = SceneAfterEnemyAction;
    draw_current_battle_status(context);
}

void scene_enemy_attack_magic(const SceneContext& context) {
    BattleState* battle = context.battle;
    store_roll(&battle->last_roll);
    // The test compares the plain stats, without the magic bonus, and must match the one in
    // show_enemy_attack_magic_result.
    if (battle->hero_defence < battle->enemy_attack) {
        battle->hero_hp -= attack_magic_damage(battle->hero_defence, battle->enemy_attack, battle->last_roll);
    }
    end_step_scene(context, SceneEnemyAttackMagicResult);
}

void scene_enemy_attack_magic_result(const SceneContext& context) {
    const BattleState& battle = *context.battle;
    draw_battle_background(context);
    show_enemy_attack_magic_result(battle.hero_defence, battle.enemy_attack, battle.last_roll, context.text_colour,
                                   context.key_hold, context.scene);
    draw_current_battle_status(context);
}

void scene_enemy_heal_magic(const SceneContext& context) {
    enemy_heal(context, EnemyHealMagicHeal, SceneEnemyHealMagicResult);
}

void scene_enemy_heal_magic_result(const SceneContext& context) {
    enemy_heal_result_scene(context, show_enemy_heal_magic_result);
}
