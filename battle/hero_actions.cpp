/*
 * Carries out the hero's attack, defence, herb and two of his spells. All but defending use a step
 * scene that changes HP or MP and a result scene that repeats its message until a fresh press of
 * Z. Damage messages are recomputed from the stored roll and the unchanged stats, while a spell's
 * MP check is stored because the cast itself alters MP. Completed actions lead to
 * SceneAfterHeroAction; a spell without enough MP leads back to the command menu, so another
 * action can be chosen.
 */
#include "hero_actions.h"

#include "battle_data.h"
#include "battle_screen.h"
#include "key_input.h"

void show_hero_attack_result(int enemy_defence, int hero_attack, int enemy_guard, int last_roll, int text_colour,
                             const int key_hold[KeyCount], SceneCode* scene) {
    // This is the exact opposite of the hit test in scene_hero_attack; the two must change
    // together. Equal values miss.
    if (enemy_defence >= hero_attack) {
        draw_message_line(1, text_colour, "攻撃ははずれた");
    } else {
        const int damage = battle_damage(hero_attack - enemy_defence, last_roll, enemy_guard);
        draw_message_line(1, text_colour, "%dのダメージ", damage);
    }
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterHeroAction;
}

void show_hero_attack_magic_result(int had_mp, int enemy_defence, int hero_attack, int last_roll, int text_colour,
                                   const int key_hold[KeyCount], SceneCode* scene) {
    SceneCode next = SceneAfterHeroAction;
    // Lack of MP is checked first, so a cast that would also have missed reports the MP and
    // returns to the menu.
    if (!had_mp) {
        draw_message_line(1, text_colour, "MPが足りない");
        next = SceneCommandMenu;
    } else if (enemy_defence >= hero_attack) {
        draw_message_line(1, text_colour, "攻撃ははずれた");
    } else {
        // The guard is 0 here and in scene_attack_magic: the enemy's defending does not reduce
        // spell damage. Both calls need the same arguments for the message to match the HP lost.
        const int damage = battle_damage(hero_attack - enemy_defence, last_roll, 0);
        draw_message_line(1, text_colour, "敵に%dのダメージ", damage);
    }
    if (key_pressed(key_hold, KeyZ)) *scene = next;
}

void show_hero_heal_magic_result(int had_mp, int hero_hp, int hero_max_hp, int text_colour,
                                 const int key_hold[KeyCount], SceneCode* scene) {
    SceneCode next = SceneAfterHeroAction;
    if (!had_mp) {
        draw_message_line(1, text_colour, "MPが足りない");
        // A heal that lacked MP did nothing, so this must come before the full-HP test; otherwise
        // a hero already at full HP would be told he was healed.
        next = SceneCommandMenu;
    } else if (hero_hp == hero_max_hp) {
        draw_message_line(1, text_colour, "体力が満タンになった");
    } else {
        draw_message_line(1, text_colour, "100回復した");
    }
    if (key_pressed(key_hold, KeyZ)) *scene = next;
}

void scene_hero_attack(const SceneContext& context) {
    BattleState* battle = context.battle;
    // The result scene reads this roll again to show the same damage, so nothing may draw a new
    // one into last_roll in between.
    store_roll(&battle->last_roll);
    if (battle->enemy_defence < battle->hero_attack) {
        // The guard halves after the critical doubling.
        battle->enemy_hp -=
            battle_damage(battle->hero_attack - battle->enemy_defence, battle->last_roll, battle->enemy_guard);
    }
    end_step_scene(context, SceneHeroAttackResult);
}

void scene_hero_attack_result(const SceneContext& context) {
    const BattleState& battle = *context.battle;
    draw_battle_background(context);
    show_hero_attack_result(battle.enemy_defence, battle.hero_attack, battle.enemy_guard, battle.last_roll,
                            context.text_colour, context.key_hold, context.scene);
    draw_current_battle_status(context);
}

void scene_hero_defend(const SceneContext& context) {
    draw_battle_background(context);
    // The enemy's normal attack passes this to battle_damage, but its attack magic ignores it.
    context.battle->hero_guard = 1;
    draw_message_line(1, context.text_colour, "防御した");
    if (key_pressed(context.key_hold, KeyZ)) *context.scene = SceneAfterHeroAction;
    draw_current_battle_status(context);
}

void scene_hero_herb(const SceneContext& context) {
    // Current HP lives in the battle state, while its maximum comes from the hero's rolled stats.
    int* hero_hp = &context.battle->hero_hp;
    *hero_hp = healed_hp(*hero_hp, HerbHeal, context.hero->max_hp);
    end_step_scene(context, SceneHeroHerbResult);
}

void scene_hero_herb_result(const SceneContext& context) {
    draw_battle_background(context);
    // The HP is compared after healing, so reaching the maximum exactly also counts as full. The
    // 50 in the text must follow HerbHeal.
    draw_message_line(1, context.text_colour,
                      context.battle->hero_hp == context.hero->max_hp ? "体力が満タンになった" : "50回復した");
    if (key_pressed(context.key_hold, KeyZ)) *context.scene = SceneAfterHeroAction;
    draw_current_battle_status(context);
}

void scene_attack_magic(const SceneContext& context) {
    BattleState* battle = context.battle;
    // The roll is drawn even when the spell then does nothing.
    store_roll(&battle->last_roll);
    // The check is kept because the cost is taken below: with 3 MP the cast succeeds and leaves 0,
    // and a later check against 0 would wrongly report too little MP.
    battle->cast_had_mp = battle->hero_mp >= AttackMagicCost;
    // A miss costs no MP, yet the result scene still moves on to SceneAfterHeroAction.
    if (battle->enemy_defence < battle->hero_attack && battle->cast_had_mp) {
        battle->enemy_hp -= battle_damage(battle->hero_attack - battle->enemy_defence, battle->last_roll, 0);
        battle->hero_mp -= AttackMagicCost;
    }
    end_step_scene(context, SceneAttackMagicResult);
}

void scene_attack_magic_result(const SceneContext& context) {
    const BattleState& battle = *context.battle;
    draw_battle_background(context);
    show_hero_attack_magic_result(battle.cast_had_mp, battle.enemy_defence, battle.hero_attack, battle.last_roll,
                                  context.text_colour, context.key_hold, context.scene);
    draw_current_battle_status(context);
}

void scene_heal_magic(const SceneContext& context) {
    BattleState* battle = context.battle;
    battle->cast_had_mp = battle->hero_mp >= HealMagicCost;
    // HP and MP change together or not at all. The MP is spent even when the hero is already at
    // full HP.
    if (battle->cast_had_mp) {
        battle->hero_hp = healed_hp(battle->hero_hp, HealMagicHeal, context.hero->max_hp);
        battle->hero_mp -= HealMagicCost;
    }
    end_step_scene(context, SceneHealMagicResult);
}

void scene_heal_magic_result(const SceneContext& context) {
    draw_battle_background(context);
    show_hero_heal_magic_result(context.battle->cast_had_mp, context.battle->hero_hp, context.hero->max_hp,
                                context.text_colour, context.key_hold, context.scene);
    draw_current_battle_status(context);
}
