/*
 * Holds the fixed enemy values and the arithmetic of rolls, damage and healing, and prepares the
 * state the other scenes work on. Base values flow from the enemy table and HeroStats into
 * BattleState at each set-up, so changes made during a fight never reach the base values.
 * fill_enemy_table and a hero roll must therefore come before scene_battle_setup.
 */
#include "battle_data.h"

#include <cstring>

#include "battle_screen.h"
#include "winbase.h"

// Keep this order equal to enemy_rows: one enemy_index stands for both the picture and the values.
const char* const enemy_picture_paths[EnemyCount] = {
    "image\\マモン.btr",     "image\\ベルフェゴール.btr", "image\\アスモデウス.btr", "image\\アスタロト.btr",
    "image\\ベルゼブル.btr", "image\\リヴァイアサン.btr", "image\\サタン.btr",
};

namespace {
struct EnemyRow {
    const char* name;
    int max_hp;
    int attack;
    int defence;
    int resistance;
};

const EnemyRow enemy_rows[EnemyCount] = {
    {"マモン", 100, 60, 10, 10},     {"ベルフェゴール", 200, 65, 15, 15}, {"アスモデウス", 400, 70, 20, 20},
    {"アスタロト", 600, 80, 25, 25}, {"ベルゼブル", 900, 90, 30, 30},     {"リヴァイアサン", 1100, 105, 35, 35},
    {"サタン", 1400, 120, 40, 40},
};

constexpr int CriticalEvery = 7;
constexpr int BaseDamage = 30;
}  // namespace

void fill_enemy_table(EnemySpec enemy_table[EnemyCount]) {
    for (int row = 0; row < EnemyCount; ++row) {
        EnemySpec& spec = enemy_table[row];
        std::memset(spec.name, 0, sizeof spec.name);
        // Copying one byte less than the field holds, after clearing it, keeps a terminating zero
        // even for a name that fills it.
        std::strncpy(spec.name, enemy_rows[row].name, sizeof spec.name - 1);
        spec.max_hp = enemy_rows[row].max_hp;
        spec.attack = enemy_rows[row].attack;
        spec.defence = enemy_rows[row].defence;
        spec.resistance = enemy_rows[row].resistance;
    }
}

// Gives HP 750 to 849, MP 30 to 49, attack 60 to 79, magic 30 to 49 and defence 10 to 29.
// Reordering the lines would give each value a different draw.
void roll_hero_stats(int* max_hp, int* max_mp, int* attack, int* magic, int* defence) {
    *max_hp = 750 + crt_rand() % 100;
    *max_mp = 30 + crt_rand() % 20;
    *attack = 60 + crt_rand() % 20;
    *magic = 30 + crt_rand() % 20;
    *defence = 10 + crt_rand() % 20;
}

void store_roll(int* last_roll, int modulus) { *last_roll = crt_rand() % modulus; }

// Margin 20 and roll 49 give 30 + 9 = 39, doubled to 78 because 7 divides 49; guard 1 makes it 39.
// Roll 47 gives 37, and 18 behind a guard, as the division drops the fraction. Roll 0 counts as
// critical too.
int battle_damage(int margin, int roll, int defender_guard) {
    const int spread = roll % margin;
    int damage = BaseDamage + spread;
    if (roll % CriticalEvery == 0) damage *= 2;
    return damage / (defender_guard + 1);
}

// With a maximum of 100, 90 + 30 gives 100 and -5 + 30 gives 25.
int healed_hp(int hp, int amount, int max_hp) { return hp + amount > max_hp ? max_hp : hp + amount; }

void scene_store_roll(const SceneContext& context, SceneCode next_scene) {
    store_roll(&context.battle->last_roll);
    end_step_scene(context, next_scene);
}

void scene_battle_setup(const SceneContext& context) {
    draw_battle_background(context);

    BattleState* battle = context.battle;
    const EnemySpec& enemy = current_enemy(context);
    std::memset(battle->enemy_name, 0, sizeof battle->enemy_name);
    std::strncpy(battle->enemy_name, enemy.name, sizeof battle->enemy_name - 1);
    battle->enemy_hp = enemy.max_hp;
    battle->enemy_attack = enemy.attack;
    battle->enemy_defence = enemy.defence;
    battle->enemy_resistance = enemy.resistance;

    const HeroStats& hero = *context.hero;
    battle->hero_hp = hero.max_hp;
    battle->hero_mp = hero.max_mp;
    battle->hero_attack = hero.attack;
    battle->hero_magic = hero.magic;
    battle->hero_defence = hero.defence;

    battle->special_gauge = 0;
    battle->hero_guard = 0;
    battle->enemy_guard = 0;
    battle->hero_status = StatusNone;
    battle->enemy_status = StatusNone;

    *context.scene = SceneEncounter;
}

void scene_reset(const SceneContext& context) {
    BattleState* battle = context.battle;
    battle->enemy_index = 0;
    *context.menu_cursor = 0;
    battle->hero_guard = 0;
    battle->enemy_guard = 0;
    HeroStats* hero = context.hero;
    roll_hero_stats(&hero->max_hp, &hero->max_mp, &hero->attack, &hero->magic, &hero->defence);
    *context.scene = SceneTitle;
}
