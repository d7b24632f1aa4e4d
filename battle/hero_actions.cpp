#include "hero_actions.h"

#include "battle_data.h"
#include "battle_screen.h"

void show_hero_attack_result(int enemy_defence, int hero_attack, int enemy_guard, int last_roll, int text_colour,
                             const int* key_hold, SceneCode* scene) {
    if (enemy_defence >= hero_attack) {
        draw_message_line(1, text_colour, "攻撃ははずれた");
    } else {
        const int damage = battle_damage(hero_attack - enemy_defence, last_roll, enemy_guard);
        draw_message_line(1, text_colour, "%dのダメージ", damage);
    }
    if (key_pressed(key_hold, KeyZ)) *scene = SceneAfterHeroAction;
}

void show_hero_attack_magic_result(int had_mp, int enemy_defence, int hero_attack, int last_roll, int text_colour,
                                   const int* key_hold, SceneCode* scene) {
    SceneCode next = SceneAfterHeroAction;
    if (!had_mp) {
        draw_message_line(1, text_colour, "MPが足りない");
        next = SceneCommandMenu;
    } else if (enemy_defence >= hero_attack) {
        draw_message_line(1, text_colour, "攻撃ははずれた");
    } else {
        const int damage = battle_damage(hero_attack - enemy_defence, last_roll, 0);
        draw_message_line(1, text_colour, "敵に%dのダメージ", damage);
    }
    if (key_pressed(key_hold, KeyZ)) *scene = next;
}

void show_hero_heal_magic_result(int had_mp, int hero_hp, int hero_max_hp, int text_colour, const int* key_hold,
                                 SceneCode* scene) {
    SceneCode next = SceneAfterHeroAction;
    if (!had_mp) {
        draw_message_line(1, text_colour, "MPが足りない");
        next = SceneCommandMenu;
    } else if (hero_hp == hero_max_hp) {
        draw_message_line(1, text_colour, "体力が満タンになった");
    } else {
        draw_message_line(1, text_colour, "100回復した");
    }
    if (key_pressed(key_hold, KeyZ)) *scene = next;
}

void scene_hero_attack(const ActionView& view, SceneCode* scene, int* enemy_hp, int* last_roll) {
    const BattleState& battle = *view.battle;
    store_roll(last_roll);
    if (battle.enemy_defence < battle.hero_attack) {
        // The guard halves after the critical doubling.
        *enemy_hp -= battle_damage(battle.hero_attack - battle.enemy_defence, *last_roll, battle.enemy_guard);
    }
    *scene = SceneHeroAttackResult;
    draw_action_background(view);
    draw_action_status(view);
}

void scene_hero_attack_result(const ActionView& view, SceneCode* scene) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    show_hero_attack_result(battle.enemy_defence, battle.hero_attack, battle.enemy_guard, battle.last_roll,
                            view.screen.text_colour, view.key_hold, scene);
    draw_action_status(view);
}

void scene_hero_defend(const ActionView& view, SceneCode* scene, int* hero_guard) {
    draw_action_background(view);
    *hero_guard = 1;
    draw_message_line(1, view.screen.text_colour, "防御した");
    if (key_pressed(view.key_hold, KeyZ)) *scene = SceneAfterHeroAction;
    draw_action_status(view);
}

void scene_hero_herb(const ActionView& view, SceneCode* scene, int* hero_hp) {
    *hero_hp = healed_hp(*hero_hp, HerbHeal, view.screen.hero->max_hp);
    *scene = SceneHeroHerbResult;
    draw_action_background(view);
    draw_action_status(view);
}

void scene_hero_herb_result(const ActionView& view, SceneCode* scene) {
    draw_action_background(view);
    draw_message_line(1, view.screen.text_colour,
                      view.battle->hero_hp == view.screen.hero->max_hp ? "体力が満タンになった" : "50回復した");
    if (key_pressed(view.key_hold, KeyZ)) *scene = SceneAfterHeroAction;
    draw_action_status(view);
}

void scene_attack_magic(const ActionView& view, SceneCode* scene, int* enemy_hp, int* hero_mp, int* last_roll,
                        int* cast_had_mp) {
    const BattleState& battle = *view.battle;
    // The roll is drawn even when the spell then does nothing.
    store_roll(last_roll);
    *cast_had_mp = *hero_mp >= AttackMagicCost;
    if (battle.enemy_defence < battle.hero_attack && *cast_had_mp) {
        *enemy_hp -= battle_damage(battle.hero_attack - battle.enemy_defence, *last_roll, 0);
        *hero_mp -= AttackMagicCost;
    }
    *scene = SceneAttackMagicResult;
    draw_action_background(view);
    draw_action_status(view);
}

void scene_attack_magic_result(const ActionView& view, SceneCode* scene) {
    const BattleState& battle = *view.battle;
    draw_action_background(view);
    show_hero_attack_magic_result(battle.cast_had_mp, battle.enemy_defence, battle.hero_attack, battle.last_roll,
                                  view.screen.text_colour, view.key_hold, scene);
    draw_action_status(view);
}

void scene_heal_magic(const ActionView& view, SceneCode* scene, int* hero_hp, int* hero_mp, int* cast_had_mp) {
    *cast_had_mp = *hero_mp >= HealMagicCost;
    if (*cast_had_mp) {
        *hero_hp = healed_hp(*hero_hp, HealMagicHeal, view.screen.hero->max_hp);
        *hero_mp -= HealMagicCost;
    }
    *scene = SceneHealMagicResult;
    draw_action_background(view);
    draw_action_status(view);
}

void scene_heal_magic_result(const ActionView& view, SceneCode* scene) {
    draw_action_background(view);
    show_hero_heal_magic_result(view.battle->cast_had_mp, view.battle->hero_hp, view.screen.hero->max_hp,
                                view.screen.text_colour, view.key_hold, scene);
    draw_action_status(view);
}
