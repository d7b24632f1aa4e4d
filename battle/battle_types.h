// The battle game's shared data: scene codes, keys, statuses, the hero's roll, the enemy table, the
// running battle and the pictures loaded at start-up.
#pragma once

using SceneCode = int;

enum : SceneCode {
    SceneTitle = 0,
    SceneHowToPlay1 = 1,
    SceneInterval = 2,
    SceneShop = 3,
    SceneChurch = 4,
    SceneEncounter = 5,
    SceneHeroTurnStart = 6,
    SceneHeroPoisonTick = 7,
    SceneHeroParalysisRoll = 8,
    SceneHeroSleepRoll = 9,
    SceneCommandMenu = 10,
    SceneAfterHeroAction = 11,
    SceneEnemyTurnStart = 12,
    SceneEnemyPoisonTick = 13,
    SceneEnemyParalysisRoll = 14,
    SceneEnemySleepRoll = 15,
    SceneEnemyDecide = 16,
    SceneAfterEnemyAction = 17,
    SceneVictory = 18,
    SceneDefeat = 19,
    SceneCleared = 20,
    SceneGameOver = 21,
    SceneHeroAttack = 22,
    SceneHeroHerb = 23,
    SceneMagicMenu1 = 24,
    SceneMagicMenu2 = 25,
    SceneHeroDefend = 26,
    SceneSpecialMove = 27,
    SceneSpecialMoveJoke = 28,
    SceneEnemyAttack = 29,
    SceneEnemyHerb = 30,
    SceneEnemyDefend = 31,
    SceneEnemyAttackMagic = 32,
    SceneEnemyHealMagic = 33,
    SceneEnemyPoisonMagic = 34,
    SceneEnemyParalysisMagic = 35,
    SceneEnemySleepMagic = 36,
    SceneEnemyAttackUp = 37,
    SceneEnemyDefenceUp = 38,
    SceneAttackMagic = 39,
    SceneHealMagic = 40,
    ScenePoisonMagic = 41,
    SceneParalysisMagic = 42,
    SceneSleepMagic = 43,
    SceneAttackUp = 44,
    SceneDefenceUp = 45,
    SceneBattleSetup = 46,
    SceneReset = 47,
    SceneHeroPoisonMessage = 48,
    SceneHeroParalysisMessage = 49,
    SceneHeroSleepMessage = 50,
    SceneEnemyPoisonMessage = 51,
    SceneEnemyParalysisMessage = 52,
    SceneEnemySleepMessage = 53,
    SceneHeroAttackResult = 54,
    SceneHeroHerbResult = 55,
    SceneEnemyAttackResult = 57,
    SceneEnemyHerbResult = 58,
    SceneEnemyAttackMagicResult = 60,
    SceneEnemyHealMagicResult = 61,
    SceneEnemyPoisonMagicResult = 62,
    SceneEnemyParalysisMagicResult = 63,
    SceneEnemySleepMagicResult = 64,
    SceneEnemyAttackUpResult = 65,
    SceneEnemyDefenceUpResult = 66,
    SceneAttackMagicResult = 67,
    SceneHealMagicResult = 68,
    ScenePoisonMagicResult = 69,
    SceneParalysisMagicResult = 70,
    SceneSleepMagicResult = 80,
    SceneAttackUpResult = 81,
    SceneDefenceUpResult = 82,
    SceneHeroTurnBanner = 83,
    SceneEnemyTurnBanner = 84,
    SceneHowToPlay2 = 85,
};

// One past the highest scene code.
constexpr int SceneCodeLimit = 86;

using StatusEffect = int;
enum : StatusEffect { StatusNone = 0, StatusPoison = 1, StatusParalysis = 2, StatusSleep = 3 };

// DirectInput keyboard scan codes of the keys the game reads.
enum : int {
    KeyEsc = 1,
    KeyZ = 44,
    KeyX = 45,
    KeyF4 = 62,
    KeyUp = 200,
    KeyLeft = 203,
    KeyRight = 205,
    KeyDown = 208,
};

constexpr int KeyCount = 256;

struct HeroStats {
    int max_hp;
    int max_mp;
    int attack;
    int magic;
    int defence;
};

constexpr int EnemyNameSize = 17;  // at most 16 Shift-JIS bytes and the terminator
constexpr int EnemyCount = 7;
constexpr int BattlesPerGame = 4;

struct EnemySpec {
    char name[EnemyNameSize];
    int picture;
    int max_hp;
    int attack;
    int defence;
    int resistance;
};

constexpr int BattleEnemyNameSize = 20;

struct BattleState {
    int hero_hp;
    int hero_mp;
    int hero_attack;
    int hero_magic;
    int hero_defence;
    int enemy_hp;
    int enemy_attack;
    int enemy_defence;
    int enemy_resistance;
    int special_gauge;
    int hero_guard;
    int enemy_guard;
    StatusEffect hero_status;
    StatusEffect enemy_status;
    int last_roll;
    int enemy_index;
    char enemy_name[BattleEnemyNameSize];
    // 1 when the hero's MP covered the cost of his last cast; its result scene reads it on later frames.
    int cast_had_mp;
};

// The pictures loaded once at start-up; the seven enemy pictures live in enemy_table's rows.
struct GameImages {
    int opening;
    int how_to_play_1;
    int how_to_play_2;
    int battle_back;
    int command_menu;
    int magic_menu_1;
    int magic_menu_2;
    int cleared;
    int game_over;
    int poison_icon;
    int paralysis_icon;
    int sleep_icon;
    int interval;
    int arrow;
    int up_arrow;
};
