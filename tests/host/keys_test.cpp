// The keys as the games read them: Gorvane by DirectInput scan code, Tilvex by virtual key, on the
// keyboards a player may have.
#include <SDL_keyboard.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle_types.h"
#include "host_keys.h"
#include "keyboard.h"

namespace {

// The name only labels failures, while keys holds places on the board, not letters, so no layout
// is implied. A key must be listed once: a repeat would claim its own DirectInput code twice and
// fail the test of codes that must be unique.
struct Keyboard {
    const char* name;
    std::vector<SDL_Scancode> keys;
};

// The keys every PC keyboard has, whatever its country.
std::vector<SDL_Scancode> common_keys() {
    // The keys whose scancodes do not run in sequence, 45 of them. Backslash is left out because
    // the ISO keyboard has another scancode in its stead; keyboards() adds whichever applies.
    std::vector<SDL_Scancode> keys = {
        SDL_SCANCODE_ESCAPE,      SDL_SCANCODE_GRAVE,       SDL_SCANCODE_MINUS,        SDL_SCANCODE_EQUALS,
        SDL_SCANCODE_BACKSPACE,   SDL_SCANCODE_TAB,         SDL_SCANCODE_LEFTBRACKET,  SDL_SCANCODE_RIGHTBRACKET,
        SDL_SCANCODE_CAPSLOCK,    SDL_SCANCODE_SEMICOLON,   SDL_SCANCODE_APOSTROPHE,   SDL_SCANCODE_RETURN,
        SDL_SCANCODE_LSHIFT,      SDL_SCANCODE_COMMA,       SDL_SCANCODE_PERIOD,       SDL_SCANCODE_SLASH,
        SDL_SCANCODE_RSHIFT,      SDL_SCANCODE_LCTRL,       SDL_SCANCODE_LGUI,         SDL_SCANCODE_LALT,
        SDL_SCANCODE_SPACE,       SDL_SCANCODE_RALT,        SDL_SCANCODE_RGUI,         SDL_SCANCODE_APPLICATION,
        SDL_SCANCODE_RCTRL,       SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_SCROLLLOCK,   SDL_SCANCODE_PAUSE,
        SDL_SCANCODE_INSERT,      SDL_SCANCODE_HOME,        SDL_SCANCODE_PAGEUP,       SDL_SCANCODE_DELETE,
        SDL_SCANCODE_END,         SDL_SCANCODE_PAGEDOWN,    SDL_SCANCODE_UP,           SDL_SCANCODE_LEFT,
        SDL_SCANCODE_DOWN,        SDL_SCANCODE_RIGHT,       SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_KP_DIVIDE,
        SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_MINUS,    SDL_SCANCODE_KP_PLUS,      SDL_SCANCODE_KP_ENTER,
        SDL_SCANCODE_KP_PERIOD,
    };
    // SDL numbers the letters, then 1 to 9, then 0 without a gap, so this one loop adds 26 + 10 =
    // 36 keys. Zero comes last, which is why it is the upper end.
    for (int key = SDL_SCANCODE_A; key <= SDL_SCANCODE_0; ++key) keys.push_back(static_cast<SDL_Scancode>(key));
    for (int key = SDL_SCANCODE_F1; key <= SDL_SCANCODE_F12; ++key) keys.push_back(static_cast<SDL_Scancode>(key));
    // The keypad's digits also end with 0, so KP_1 to KP_0 is ten keys.
    for (int key = SDL_SCANCODE_KP_1; key <= SDL_SCANCODE_KP_0; ++key) keys.push_back(static_cast<SDL_Scancode>(key));
    return keys;
}

// Takes keys by value, so the additions go to a copy of its own and the caller's list stays as it
// was.
std::vector<SDL_Scancode> with(std::vector<SDL_Scancode> keys, std::initializer_list<SDL_Scancode> extra) {
    keys.insert(keys.end(), extra);
    return keys;
}

// The US keyboard, the ISO one of most of Europe (# beside Enter, a 102nd key beside left Shift) and the
// Japanese one (Yen, Ro, kana, Henkan and Muhenkan; Hankaku/Zenkaku where the US grave key is).
std::vector<Keyboard> keyboards() {
    // The totals can be checked against the names: common_keys() gives 45 + 36 + 12 + 10 = 103
    // keys, and the additions of 1, 2 and 6 make 104, 105 and 109.
    return {
        {"US 104", with(common_keys(), {SDL_SCANCODE_BACKSLASH})},
        {"ISO 105", with(common_keys(), {SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_NONUSBACKSLASH})},
        {"Japanese 109",
         with(common_keys(), {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_INTERNATIONAL2,
                              SDL_SCANCODE_INTERNATIONAL3, SDL_SCANCODE_INTERNATIONAL4, SDL_SCANCODE_INTERNATIONAL5})},
    };
}

// The key code SDL reports for a key under a QWERTY layout (US and Japanese alike for letters and digits).
SDL_Keycode qwerty_keycode(SDL_Scancode key) {
    // SDL's letter key codes are the lower-case ASCII letters in the same order as the scancodes:
    // D is three past A, so it gives 'a' + 3 = 'd'.
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z) return SDLK_a + (key - SDL_SCANCODE_A);
    if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_9) return SDLK_1 + (key - SDL_SCANCODE_1);
    // Zero needs a line of its own: its scancode follows 9, but its character comes before 1, so
    // the offset used above would give the wrong sign.
    if (key == SDL_SCANCODE_0) return SDLK_0;
    // Sets SDL's mask bit on the scancode: F1, scancode 58, becomes 0x4000003A, which is SDLK_F1.
    return SDL_SCANCODE_TO_KEYCODE(key);
}

const char* name_of(SDL_Scancode key) { return SDL_GetScancodeName(key); }

}  // namespace

// Only the scancode goes in, so these keys are read by place whatever the layout: KeyZ is the key
// where QWERTY has Z, even if another letter is printed on it.
TEST(GameKeys, GorvaneReadsEachOfItsKeysByItsDirectInputCode) {
    struct Case {
        SDL_Scancode key;
        int read_as;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, KeyEsc},  {SDL_SCANCODE_Z, KeyZ},       {SDL_SCANCODE_X, KeyX},
        {SDL_SCANCODE_F4, KeyF4},       {SDL_SCANCODE_UP, KeyUp},     {SDL_SCANCODE_LEFT, KeyLeft},
        {SDL_SCANCODE_RIGHT, KeyRight}, {SDL_SCANCODE_DOWN, KeyDown},
    };
    for (const Case& c : cases) EXPECT_EQ(host_dik_from_scancode(c.key), c.read_as) << name_of(c.key);
}

// Both the place and the layout's key code go in, because neither is enough: letters must follow
// the key code, while the AZERTY digit row must follow the place.
TEST(GameKeys, TilvexReadsEachOfItsKeysByItsLetterOrItsPlace) {
    struct Case {
        const char* layout;
        SDL_Scancode key;
        // Written out for each row and not taken from qwerty_keycode(), since the AZERTY rows need
        // a code that disagrees with the place.
        SDL_Keycode keycode;
        int read_as;
    };
    const Case cases[] = {
        {"QWERTY", SDL_SCANCODE_W, SDLK_w, KeyW},
        {"QWERTY", SDL_SCANCODE_A, SDLK_a, KeyA},
        {"QWERTY", SDL_SCANCODE_S, SDLK_s, KeyS},
        {"QWERTY", SDL_SCANCODE_D, SDLK_d, KeyD},
        {"QWERTY", SDL_SCANCODE_R, SDLK_r, KeyR},
        {"QWERTY", SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
        {"QWERTY", SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN},
        {"QWERTY", SDL_SCANCODE_F1, SDLK_F1, VK_F1},
        {"QWERTY", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
        {"QWERTY", SDL_SCANCODE_UP, SDLK_UP, VK_UP},
        {"QWERTY", SDL_SCANCODE_DOWN, SDLK_DOWN, VK_DOWN},
        {"QWERTY", SDL_SCANCODE_LEFT, SDLK_LEFT, VK_LEFT},
        {"QWERTY", SDL_SCANCODE_RIGHT, SDLK_RIGHT, VK_RIGHT},
        // Windows reports the keypad's Enter as Enter too.
        {"QWERTY", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
        // Letters follow the layout, as on Windows: AZERTY's W and A stand where QWERTY has Z and Q, and
        // the key at QWERTY's W is Z there.
        {"AZERTY", SDL_SCANCODE_Z, SDLK_w, KeyW},
        {"AZERTY", SDL_SCANCODE_Q, SDLK_a, KeyA},
        {"AZERTY", SDL_SCANCODE_W, SDLK_z, 'Z'},
        {"AZERTY", SDL_SCANCODE_S, SDLK_s, KeyS},
        {"AZERTY", SDL_SCANCODE_D, SDLK_d, KeyD},
        {"AZERTY", SDL_SCANCODE_R, SDLK_r, KeyR},
        // A digit key whose layout gives a sign unshifted is still that digit.
        {"AZERTY", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host_vk_from_key(c.key, c.keycode), c.read_as) << c.layout << " " << name_of(c.key);
    }
}

TEST(KeyTables, EveryKeyOfEachKeyboardHasADirectInputCodeOfItsOwn) {
    for (const Keyboard& keyboard : keyboards()) {
        SCOPED_TRACE(keyboard.name);
        // Made anew for each keyboard: two keys may share a code as long as no one keyboard has
        // both, such as the US backslash and the ISO key beside Enter.
        std::map<int, SDL_Scancode> owner;
        for (SDL_Scancode key : keyboard.keys) {
            const int dik = host_dik_from_scancode(key);
            // Zero means no key, so a real key that gets it would be dead in the game.
            EXPECT_GT(dik, 0) << name_of(key);
            EXPECT_LT(dik, 256) << name_of(key);
            // When the code is already taken, emplace changes nothing and returns the earlier
            // entry, so the message can name both keys that clash.
            const auto [place, fresh] = owner.emplace(dik, key);
            EXPECT_TRUE(fresh) << name_of(key) << " reads as " << name_of(place->second) << " (" << dik << ")";
        }
    }
}

TEST(KeyTables, EveryKeyOfEachKeyboardHasAVirtualKeyAndOnlyTilvexsKeysReadAsTheirs) {
    // Maps each virtual key Tilvex reads to the places allowed to produce it under QWERTY. Enter
    // has two, the main one and the keypad's. Any other key that reads as one of these would set
    // off an action in the game.
    const std::map<int, std::vector<SDL_Scancode>> tilvex_keys = {
        {KeyW, {SDL_SCANCODE_W}},
        {KeyA, {SDL_SCANCODE_A}},
        {KeyS, {SDL_SCANCODE_S}},
        {KeyD, {SDL_SCANCODE_D}},
        {KeyR, {SDL_SCANCODE_R}},
        {VK_SPACE, {SDL_SCANCODE_SPACE}},
        {VK_RETURN, {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}},
        {VK_F1, {SDL_SCANCODE_F1}},
        {VK_ESCAPE, {SDL_SCANCODE_ESCAPE}},
        {VK_UP, {SDL_SCANCODE_UP}},
        {VK_DOWN, {SDL_SCANCODE_DOWN}},
        {VK_LEFT, {SDL_SCANCODE_LEFT}},
        {VK_RIGHT, {SDL_SCANCODE_RIGHT}},
    };
    for (const Keyboard& keyboard : keyboards()) {
        SCOPED_TRACE(keyboard.name);
        for (SDL_Scancode key : keyboard.keys) {
            const int vk = host_vk_from_key(key, qwerty_keycode(key));
            EXPECT_GT(vk, 0) << name_of(key);
            // One tighter than the DirectInput bound: 0xFF itself is refused as well.
            EXPECT_LT(vk, 0xFF) << name_of(key);
            const auto read = tilvex_keys.find(vk);
            // A code Tilvex does not read needs no owner, so such keys may share one; here virtual
            // keys need not be unique.
            if (read == tilvex_keys.end()) continue;
            bool own = false;
            for (SDL_Scancode owner : read->second) own = own || owner == key;
            EXPECT_TRUE(own) << name_of(key) << " reads as Tilvex's key 0x" << std::hex << vk;
        }
    }
}

TEST(KeyTables, KeysWithoutACodeReadAsNoKey) {
    // The kit and the Win32 layer drop a code of 0; neither may see a code outside its 256-entry table.
    const int keys[] = {
        SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_F16, SDL_SCANCODE_F24, SDL_SCANCODE_AC_BACK, SDL_SCANCODE_AUDIOPLAY, -1,
        SDL_NUM_SCANCODES,    1 << 20};
    // Plain int, as -1 and 1 << 20 lie outside SDL's range of scancodes and must still be answered
    // with 0. The unknown key code leaves nothing from which a letter could be read.
    for (int key : keys) {
        EXPECT_EQ(host_dik_from_scancode(key), 0) << key;
        EXPECT_EQ(host_vk_from_key(key, SDLK_UNKNOWN), 0) << key;
    }
}

TEST(KeyTables, EveryCodeFitsTheTablesThatReadIt) {
    // The ends of the letter and digit ranges, a sign, a code with the mask bit, and the extremes
    // of int, to catch arithmetic on a key code that leaves the table.
    const int keycodes[] = {SDLK_UNKNOWN, SDLK_a, SDLK_z, SDLK_0, SDLK_9, SDLK_AMPERSAND, SDLK_KP_1, -1, 0x7fffffff};
    // Runs two past each end of SDL's range, and each scancode meets every key code, even pairs no
    // keyboard sends. Zero is allowed here, since many of these are no key.
    for (int key = -2; key <= SDL_NUM_SCANCODES + 1; ++key) {
        const int dik = host_dik_from_scancode(key);
        // ASSERT stops at the first bad code; a broken range check would otherwise print thousands
        // of failures.
        ASSERT_TRUE(dik >= 0 && dik < 256) << key;
        for (int keycode : keycodes) {
            const int vk = host_vk_from_key(key, keycode);
            ASSERT_TRUE(vk >= 0 && vk < 0xFF) << key << " " << keycode;
        }
    }
}
