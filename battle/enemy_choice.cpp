#include "enemy_choice.h"

#include "battle_screen.h"
#include "winbase.h"

namespace {

constexpr int DrawRange = 31;  // draws 0 to 30
constexpr int DesperateHp = 20;
constexpr int ActionCount = 10;

struct ActionRange {
    int normal_last;     // highest normal draw of the row
    int desperate_last;  // highest desperate draw of the row
    SceneCode scene;
};

// Rows in draw order; each row holds the draws above the previous row's last one.
constexpr ActionRange action_ranges[ActionCount] = {
    {4, 2, SceneEnemyAttack},           {7, 5, SceneEnemyDefend},       {10, 10, SceneEnemyHerb},
    {15, 13, SceneEnemyAttackMagic},    {17, 17, SceneEnemyHealMagic},  {21, 21, SceneEnemyPoisonMagic},
    {24, 24, SceneEnemyParalysisMagic}, {27, 27, SceneEnemySleepMagic}, {29, 29, SceneEnemyAttackUp},
    {30, 30, SceneEnemyDefenceUp},
};

}  // namespace

void choose_enemy_action(int enemy_hp, int hero_hp, SceneCode* scene) {
    const bool desperate = enemy_hp < hero_hp && enemy_hp < DesperateHp;
    const int draw = crt_rand() % DrawRange;
    for (const ActionRange& row : action_ranges) {
        if (draw <= (desperate ? row.desperate_last : row.normal_last)) {
            *scene = row.scene;
            return;
        }
    }
}

void scene_enemy_decide(const SceneContext& context) {
    draw_battle_background(context);
    choose_enemy_action(context.battle->enemy_hp, context.battle->hero_hp, context.scene);
    draw_current_battle_status(context);
}
