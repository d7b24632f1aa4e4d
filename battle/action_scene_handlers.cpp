// The action scenes' adapters: each hands its handler the read-only view and pointers to exactly the
// values it may change.
#include "command_menu.h"
#include "enemy_actions.h"
#include "enemy_choice.h"
#include "hero_actions.h"
#include "scene_context.h"
#include "status_effects.h"
#include "status_spells.h"

namespace {

// Packs the context into the view that the handlers in this file take. The view holds pointers
// into the live battle, not a snapshot, so a value a handler changes through its own pointer
// already shows when it reads or draws through the view afterwards.
ActionView view_of(const SceneContext& c) {
    // The initialisers go by position, so their order must follow the members of ActionView:
    // key_hold, battle, screen. The battle pointer becomes pointer-to-const here, which is what
    // makes the view read-only for battle values.
    return ActionView{c.key_hold, c.battle, BattleView{c.hero, c.enemy_table, c.images, c.text_colour}};
}

// Command menu, magic pages, special move.
void run_command_menu(const SceneContext& c) { scene_command_menu(view_of(c), c.menu_cursor, c.scene); }
// Both magic pages work on the same menu_cursor as the command menu, so a position written by one
// of these scenes is what the next one finds.
void run_magic_menu_1(const SceneContext& c) { scene_magic_menu_1(view_of(c), c.menu_cursor, c.scene); }
void run_magic_menu_2(const SceneContext& c) { scene_magic_menu_2(view_of(c), c.menu_cursor, c.scene); }
// No cursor and no battle value is handed over: the scene can read special_gauge through the view
// but can only change which scene comes next.
void run_special_move(const SceneContext& c) { scene_special_move(view_of(c), c.scene); }
void run_special_move_joke(const SceneContext& c) {
    // Of the two special move scenes this is the one given special_gauge to write, so any change
    // to the gauge has to happen here.
    scene_special_move_joke(view_of(c), c.scene, &c.battle->special_gauge);
}

// The hero's actions.
void run_hero_attack(const SceneContext& c) {
    // The attack scene can write both the roll and the enemy's HP. Guards are only readable
    // through the view, so an attack cannot clear the flag it was reduced by.
    scene_hero_attack(view_of(c), c.scene, &c.battle->enemy_hp, &c.battle->last_roll);
}
// A result scene given only the scene pointer cannot alter HP or the roll; it sees through the
// view what the action scene before it left behind.
void run_hero_attack_result(const SceneContext& c) { scene_hero_attack_result(view_of(c), c.scene); }
// hero_guard is a flag of the kind battle_damage takes as defender_guard: 0 leaves the damage
// whole, 1 halves it.
void run_hero_defend(const SceneContext& c) { scene_hero_defend(view_of(c), c.scene, &c.battle->hero_guard); }
// Only the current HP is writable. The maximum that limits a heal lives in HeroStats, not in
// BattleState, and is reached through the view's screen part.
void run_hero_herb(const SceneContext& c) { scene_hero_herb(view_of(c), c.scene, &c.battle->hero_hp); }
void run_hero_herb_result(const SceneContext& c) { scene_hero_herb_result(view_of(c), c.scene); }
void run_attack_magic(const SceneContext& c) {
    BattleState* b = c.battle;
    // cast_had_mp is handed out for writing by the hero's casting scenes alone. The result scenes
    // get no pointer to it, but they can read it through the view to learn how the cast went.
    scene_attack_magic(view_of(c), c.scene, &b->enemy_hp, &b->hero_mp, &b->last_roll, &b->cast_had_mp);
}
void run_attack_magic_result(const SceneContext& c) { scene_attack_magic_result(view_of(c), c.scene); }
void run_heal_magic(const SceneContext& c) {
    BattleState* b = c.battle;
    // No last_roll here: a heal leaves the stored roll of an earlier scene as it was.
    scene_heal_magic(view_of(c), c.scene, &b->hero_hp, &b->hero_mp, &b->cast_had_mp);
}
void run_heal_magic_result(const SceneContext& c) { scene_heal_magic_result(view_of(c), c.scene); }

// The hero's status and strengthening spells.
void run_poison_magic(const SceneContext& c) {
    BattleState* b = c.battle;
    // Poison differs from paralysis and sleep: its casting scene can already write enemy_status,
    // and its result scene can write it too.
    scene_poison_magic(view_of(c), c.scene, &b->hero_mp, &b->enemy_status, &b->last_roll, &b->cast_had_mp);
}
void run_paralysis_magic(const SceneContext& c) {
    BattleState* b = c.battle;
    // enemy_status is left out, so the cast can spend MP and store a roll, but the paralysis
    // itself can only be set in run_paralysis_magic_result. Sleep is split the same way.
    scene_paralysis_magic(view_of(c), c.scene, &b->hero_mp, &b->last_roll, &b->cast_had_mp);
}
void run_sleep_magic(const SceneContext& c) {
    BattleState* b = c.battle;
    scene_sleep_magic(view_of(c), c.scene, &b->hero_mp, &b->last_roll, &b->cast_had_mp);
}
void run_attack_up(const SceneContext& c) {
    BattleState* b = c.battle;
    // The pointer goes to the battle's copy of the attack value, not to HeroStats, so a raised
    // value lasts until scene_battle_setup copies the base value in again. hero_defence works
    // alike.
    scene_attack_up(view_of(c), c.scene, &b->hero_mp, &b->hero_attack, &b->cast_had_mp);
}
void run_defence_up(const SceneContext& c) {
    BattleState* b = c.battle;
    scene_defence_up(view_of(c), c.scene, &b->hero_mp, &b->hero_defence, &b->cast_had_mp);
}
void run_poison_magic_result(const SceneContext& c) {
    // Unlike the attack and heal results, the three status spell results may change the battle:
    // each can write enemy_status.
    scene_poison_magic_result(view_of(c), c.scene, &c.battle->enemy_status);
}
void run_paralysis_magic_result(const SceneContext& c) {
    scene_paralysis_magic_result(view_of(c), c.scene, &c.battle->enemy_status);
}
void run_sleep_magic_result(const SceneContext& c) {
    scene_sleep_magic_result(view_of(c), c.scene, &c.battle->enemy_status);
}
void run_attack_up_result(const SceneContext& c) { scene_attack_up_result(view_of(c), c.scene); }
void run_defence_up_result(const SceneContext& c) { scene_defence_up_result(view_of(c), c.scene); }

// The enemy's choice and actions.
void run_enemy_decide(const SceneContext& c) { scene_enemy_decide(view_of(c), c.scene); }
void run_enemy_attack(const SceneContext& c) {
    // Mirrors run_hero_attack with the sides swapped: the hero's HP is writable, the roll is
    // shared. Both sides use the one last_roll, so a new roll overwrites the previous one.
    scene_enemy_attack(view_of(c), c.scene, &c.battle->hero_hp, &c.battle->last_roll);
}
void run_enemy_attack_result(const SceneContext& c) { scene_enemy_attack_result(view_of(c), c.scene); }
void run_enemy_herb(const SceneContext& c) { scene_enemy_herb(view_of(c), c.scene, &c.battle->enemy_hp); }
void run_enemy_herb_result(const SceneContext& c) { scene_enemy_herb_result(view_of(c), c.scene); }
void run_enemy_defend(const SceneContext& c) { scene_enemy_defend(view_of(c), c.scene, &c.battle->enemy_guard); }
void run_enemy_attack_magic(const SceneContext& c) {
    // Takes the same pointers as the plain enemy attack; there is no enemy MP to hand over, so
    // casting costs the enemy nothing in this state.
    scene_enemy_attack_magic(view_of(c), c.scene, &c.battle->hero_hp, &c.battle->last_roll);
}
void run_enemy_attack_magic_result(const SceneContext& c) { scene_enemy_attack_magic_result(view_of(c), c.scene); }
void run_enemy_heal_magic(const SceneContext& c) { scene_enemy_heal_magic(view_of(c), c.scene, &c.battle->enemy_hp); }
void run_enemy_heal_magic_result(const SceneContext& c) { scene_enemy_heal_magic_result(view_of(c), c.scene); }

// The enemy's status and strengthening spells.
void run_enemy_poison_magic(const SceneContext& c) {
    // The enemy's status spells need no casting scene of their own. The shared step stores a roll
    // and names the result scene, which then reads the roll and can write hero_status, so the last
    // argument must be the result of the same spell.
    scene_store_roll(view_of(c), c.scene, &c.battle->last_roll, SceneEnemyPoisonMagicResult);
}
void run_enemy_paralysis_magic(const SceneContext& c) {
    scene_store_roll(view_of(c), c.scene, &c.battle->last_roll, SceneEnemyParalysisMagicResult);
}
void run_enemy_sleep_magic(const SceneContext& c) {
    scene_store_roll(view_of(c), c.scene, &c.battle->last_roll, SceneEnemySleepMagicResult);
}
// Like the hero's strengthening spells this changes the battle's copy, which the next set-up
// overwrites from the enemy table. No roll is stored.
void run_enemy_attack_up(const SceneContext& c) { scene_enemy_attack_up(view_of(c), c.scene, &c.battle->enemy_attack); }
void run_enemy_defence_up(const SceneContext& c) {
    scene_enemy_defence_up(view_of(c), c.scene, &c.battle->enemy_defence);
}
void run_enemy_poison_magic_result(const SceneContext& c) {
    // The enemy's status spells have their effect on the hero, so the status pointer is the
    // hero's; the enemy's own status stays read-only.
    scene_enemy_poison_magic_result(view_of(c), c.scene, &c.battle->hero_status);
}
void run_enemy_paralysis_magic_result(const SceneContext& c) {
    scene_enemy_paralysis_magic_result(view_of(c), c.scene, &c.battle->hero_status);
}
void run_enemy_sleep_magic_result(const SceneContext& c) {
    scene_enemy_sleep_magic_result(view_of(c), c.scene, &c.battle->hero_status);
}
void run_enemy_attack_up_result(const SceneContext& c) { scene_enemy_attack_up_result(view_of(c), c.scene); }
void run_enemy_defence_up_result(const SceneContext& c) { scene_enemy_defence_up_result(view_of(c), c.scene); }

// Status effects at a turn's start.
void run_hero_poison_tick(const SceneContext& c) {
    // A poison tick may change HP and the roll but not the status; curing is possible only in the
    // message scene, which receives hero_status.
    scene_hero_poison_tick(view_of(c), c.scene, &c.battle->hero_hp, &c.battle->last_roll);
}
void run_enemy_poison_tick(const SceneContext& c) {
    scene_enemy_poison_tick(view_of(c), c.scene, &c.battle->enemy_hp, &c.battle->last_roll);
}
void run_hero_paralysis_roll(const SceneContext& c) {
    // Paralysis and sleep take two scenes for each side: this one stores the roll, and the message
    // scene named here reads it through the view and may write the status. Naming another message
    // would have the roll judged for the wrong effect.
    scene_store_roll(view_of(c), c.scene, &c.battle->last_roll, SceneHeroParalysisMessage);
}
void run_hero_sleep_roll(const SceneContext& c) {
    scene_store_roll(view_of(c), c.scene, &c.battle->last_roll, SceneHeroSleepMessage);
}
void run_enemy_paralysis_roll(const SceneContext& c) {
    scene_store_roll(view_of(c), c.scene, &c.battle->last_roll, SceneEnemyParalysisMessage);
}
void run_enemy_sleep_roll(const SceneContext& c) {
    scene_store_roll(view_of(c), c.scene, &c.battle->last_roll, SceneEnemySleepMessage);
}
void run_hero_poison_message(const SceneContext& c) {
    // The six message scenes each get one status pointer, that of the side they speak about, and
    // no HP or roll pointer.
    scene_hero_poison_message(view_of(c), c.scene, &c.battle->hero_status);
}
void run_hero_paralysis_message(const SceneContext& c) {
    scene_hero_paralysis_message(view_of(c), c.scene, &c.battle->hero_status);
}
void run_hero_sleep_message(const SceneContext& c) {
    scene_hero_sleep_message(view_of(c), c.scene, &c.battle->hero_status);
}
void run_enemy_poison_message(const SceneContext& c) {
    scene_enemy_poison_message(view_of(c), c.scene, &c.battle->enemy_status);
}
void run_enemy_paralysis_message(const SceneContext& c) {
    scene_enemy_paralysis_message(view_of(c), c.scene, &c.battle->enemy_status);
}
void run_enemy_sleep_message(const SceneContext& c) {
    scene_enemy_sleep_message(view_of(c), c.scene, &c.battle->enemy_status);
}

}  // namespace

// Fills in the rows of the action scenes and leaves every other row as it was, so the caller must
// set the rest itself. The parameter is really a pointer: the array behind it must have room for
// SceneCodeLimit entries. Rows are addressed by scene code, so the order of the lines does not
// matter, but a new adapter is reached only once it has a row here.
void add_action_scene_handlers(SceneHandler table[SceneCodeLimit]) {
    table[SceneCommandMenu] = run_command_menu;
    table[SceneMagicMenu1] = run_magic_menu_1;
    table[SceneMagicMenu2] = run_magic_menu_2;
    table[SceneSpecialMove] = run_special_move;
    table[SceneSpecialMoveJoke] = run_special_move_joke;

    // An action and its result are separate codes, so both rows are needed: the first changes the
    // battle, the second follows in a later scene.
    table[SceneHeroAttack] = run_hero_attack;
    table[SceneHeroAttackResult] = run_hero_attack_result;
    table[SceneHeroDefend] = run_hero_defend;
    table[SceneHeroHerb] = run_hero_herb;
    table[SceneHeroHerbResult] = run_hero_herb_result;
    table[SceneAttackMagic] = run_attack_magic;
    table[SceneAttackMagicResult] = run_attack_magic_result;
    table[SceneHealMagic] = run_heal_magic;
    table[SceneHealMagicResult] = run_heal_magic_result;

    table[ScenePoisonMagic] = run_poison_magic;
    table[SceneParalysisMagic] = run_paralysis_magic;
    table[SceneSleepMagic] = run_sleep_magic;
    table[SceneAttackUp] = run_attack_up;
    table[SceneDefenceUp] = run_defence_up;
    table[ScenePoisonMagicResult] = run_poison_magic_result;
    table[SceneParalysisMagicResult] = run_paralysis_magic_result;
    table[SceneSleepMagicResult] = run_sleep_magic_result;
    table[SceneAttackUpResult] = run_attack_up_result;
    table[SceneDefenceUpResult] = run_defence_up_result;

    table[SceneEnemyDecide] = run_enemy_decide;
    table[SceneEnemyAttack] = run_enemy_attack;
    table[SceneEnemyAttackResult] = run_enemy_attack_result;
    table[SceneEnemyHerb] = run_enemy_herb;
    table[SceneEnemyHerbResult] = run_enemy_herb_result;
    table[SceneEnemyDefend] = run_enemy_defend;
    table[SceneEnemyAttackMagic] = run_enemy_attack_magic;
    table[SceneEnemyAttackMagicResult] = run_enemy_attack_magic_result;
    table[SceneEnemyHealMagic] = run_enemy_heal_magic;
    table[SceneEnemyHealMagicResult] = run_enemy_heal_magic_result;

    // The first three rows store a roll and go on to the three status result rows below, so those
    // must be present too.
    table[SceneEnemyPoisonMagic] = run_enemy_poison_magic;
    table[SceneEnemyParalysisMagic] = run_enemy_paralysis_magic;
    table[SceneEnemySleepMagic] = run_enemy_sleep_magic;
    table[SceneEnemyAttackUp] = run_enemy_attack_up;
    table[SceneEnemyDefenceUp] = run_enemy_defence_up;
    table[SceneEnemyPoisonMagicResult] = run_enemy_poison_magic_result;
    table[SceneEnemyParalysisMagicResult] = run_enemy_paralysis_magic_result;
    table[SceneEnemySleepMagicResult] = run_enemy_sleep_magic_result;
    table[SceneEnemyAttackUpResult] = run_enemy_attack_up_result;
    table[SceneEnemyDefenceUpResult] = run_enemy_defence_up_result;

    // The four roll rows lead to the paralysis and sleep messages named in their adapters; the
    // poison ticks choose their next scene in their own handlers.
    table[SceneHeroPoisonTick] = run_hero_poison_tick;
    table[SceneHeroParalysisRoll] = run_hero_paralysis_roll;
    table[SceneHeroSleepRoll] = run_hero_sleep_roll;
    table[SceneEnemyPoisonTick] = run_enemy_poison_tick;
    table[SceneEnemyParalysisRoll] = run_enemy_paralysis_roll;
    table[SceneEnemySleepRoll] = run_enemy_sleep_roll;
    table[SceneHeroPoisonMessage] = run_hero_poison_message;
    table[SceneHeroParalysisMessage] = run_hero_paralysis_message;
    table[SceneHeroSleepMessage] = run_hero_sleep_message;
    table[SceneEnemyPoisonMessage] = run_enemy_poison_message;
    table[SceneEnemyParalysisMessage] = run_enemy_paralysis_message;
    table[SceneEnemySleepMessage] = run_enemy_sleep_message;
}
