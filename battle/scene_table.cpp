// The handler table: one adapter per scene code, each handing its handler exactly what it may change.
#include "battle_data.h"
#include "scene_context.h"
#include "screens.h"
#include "turn_cycle.h"

namespace {
// Gathers what battle screens need besides the battle state. The scene pointer and key counters
// are left out, so adapters pass those separately where a screen needs them.
BattleView battle_view(const SceneContext& c) { return BattleView{c.hero, c.enemy_table, c.images, c.text_colour}; }

// The table holds functions that take a whole SceneContext, while these screens take separate
// arguments; the adapters bridge the two. A screen that needs another piece of state gets it here.
void run_title(const SceneContext& c) { scene_title(c.scene, c.menu_cursor, c.key_hold, *c.images); }
void run_how_to_play_1(const SceneContext& c) { scene_how_to_play_1(c.scene, c.menu_cursor, c.key_hold, *c.images); }
void run_how_to_play_2(const SceneContext& c) { scene_how_to_play_2(c.scene, c.key_hold, *c.images); }
void run_interval(const SceneContext& c) { scene_interval(c.scene, c.menu_cursor, c.key_hold, *c.images); }
void run_shop(const SceneContext& c) { scene_shop(c.scene, c.menu_cursor, c.key_hold); }
void run_church(const SceneContext& c) { update_church_screen(c.menu_cursor, c.key_hold, c.scene); }
void run_cleared(const SceneContext& c) { scene_cleared(c.scene, c.key_hold, *c.images); }
void run_game_over(const SceneContext& c) { scene_game_over(c.scene, c.key_hold, *c.images); }

// The whole battle state is passed as a pointer here, with the hero's rolled stats and the enemy
// rows beside it.
void run_battle_setup(const SceneContext& c) {
    scene_battle_setup(c.scene, c.battle, *c.hero, c.enemy_table, c.images->battle_back);
}
// F4 in the frame loop leads here from any scene. Of the battle state, only the enemy index and
// the two guards are passed.
void run_reset(const SceneContext& c) {
    scene_reset(c.scene, c.menu_cursor, &c.battle->enemy_index, &c.battle->hero_guard, &c.battle->enemy_guard, c.hero);
}

void run_encounter(const SceneContext& c) { scene_encounter(c.scene, c.key_hold, *c.battle, battle_view(c)); }
void run_hero_turn_banner(const SceneContext& c) {
    scene_hero_turn_banner(c.scene, c.key_hold, *c.battle, battle_view(c));
}
// The gauge and the hero's guard are passed as pointers into the battle state; the enemy's turn
// start gets only its own guard.
void run_hero_turn_start(const SceneContext& c) {
    scene_hero_turn_start(c.scene, &c.battle->special_gauge, &c.battle->hero_guard, *c.battle, battle_view(c));
}
void run_after_hero_action(const SceneContext& c) { scene_after_hero_action(c.scene, *c.battle, battle_view(c)); }
void run_enemy_turn_banner(const SceneContext& c) {
    scene_enemy_turn_banner(c.scene, c.key_hold, *c.battle, battle_view(c));
}
void run_enemy_turn_start(const SceneContext& c) {
    scene_enemy_turn_start(c.scene, &c.battle->enemy_guard, *c.battle, battle_view(c));
}
void run_after_enemy_action(const SceneContext& c) { scene_after_enemy_action(c.scene, *c.battle, battle_view(c)); }
// The enemy index is passed as a pointer here. current_enemy uses it unchecked, so it must stay
// within 0 to EnemyCount - 1 whenever a battle scene runs.
void run_victory(const SceneContext& c) {
    scene_victory(c.scene, &c.battle->enemy_index, c.key_hold, *c.battle, battle_view(c));
}
void run_defeat(const SceneContext& c) { scene_defeat(c.scene, c.key_hold, *c.battle, battle_view(c)); }
}  // namespace

void fill_scene_handlers(SceneHandler table[SceneCodeLimit]) {
    // The scene codes have gaps, such as 56, 59 and 71 to 79. Clearing every slot first leaves
    // those null, and the frame loop skips a null handler. The highest index is 85, so a scene
    // code above that needs a larger SceneCodeLimit.
    for (int code = 0; code < SceneCodeLimit; ++code) table[code] = nullptr;

    table[SceneTitle] = run_title;
    table[SceneHowToPlay1] = run_how_to_play_1;
    table[SceneHowToPlay2] = run_how_to_play_2;
    table[SceneInterval] = run_interval;
    table[SceneShop] = run_shop;
    table[SceneChurch] = run_church;
    table[SceneCleared] = run_cleared;
    table[SceneGameOver] = run_game_over;

    table[SceneBattleSetup] = run_battle_setup;
    table[SceneReset] = run_reset;

    table[SceneEncounter] = run_encounter;
    table[SceneHeroTurnBanner] = run_hero_turn_banner;
    table[SceneHeroTurnStart] = run_hero_turn_start;
    table[SceneAfterHeroAction] = run_after_hero_action;
    table[SceneEnemyTurnBanner] = run_enemy_turn_banner;
    table[SceneEnemyTurnStart] = run_enemy_turn_start;
    table[SceneAfterEnemyAction] = run_after_enemy_action;
    table[SceneVictory] = run_victory;
    table[SceneDefeat] = run_defeat;

    // This must come after the loop above, which would otherwise wipe what it adds. Scenes such as
    // the command menu already take a SceneContext and need no adapter.
    add_action_scene_handlers(table);
}
