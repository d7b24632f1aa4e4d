#include <SDL_keyboard.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <set>

#include "host_keys.h"

TEST(KeyTables, DirectInputScanCodes) {
    struct Case {
        SDL_Scancode scancode;
        int dik;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},
        {SDL_SCANCODE_Z, 44},
        {SDL_SCANCODE_X, 45},
        {SDL_SCANCODE_F4, 62},
        {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},
        {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_W, 0x11},
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_S, 0x1F},
        {SDL_SCANCODE_D, 0x20},
        {SDL_SCANCODE_R, 0x13},
        {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_APPLICATION, 0xDD},
        {SDL_SCANCODE_PAUSE, 0xC5},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
        // 106/109 keyboard
        {SDL_SCANCODE_INTERNATIONAL1, 0x73},
        {SDL_SCANCODE_INTERNATIONAL2, 0x70},
        {SDL_SCANCODE_INTERNATIONAL3, 0x7D},
        {SDL_SCANCODE_INTERNATIONAL4, 0x79},
        {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
        {SDL_SCANCODE_GRAVE, 0x29},
        // keys with no code
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_AC_BACK, 0},
        {SDL_SCANCODE_F24, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(host_dik_from_scancode(c.scancode), c.dik) << SDL_GetScancodeName(c.scancode);
}

TEST(KeyTables, EveryStandardKeyHasItsOwnDirectInputCode) {
    // Two keys of one keyboard must never read as the same code.
    std::set<int> seen;
    const SDL_Scancode keys[] = {
        SDL_SCANCODE_ESCAPE,         SDL_SCANCODE_GRAVE,
        SDL_SCANCODE_MINUS,          SDL_SCANCODE_EQUALS,
        SDL_SCANCODE_BACKSPACE,      SDL_SCANCODE_TAB,
        SDL_SCANCODE_LEFTBRACKET,    SDL_SCANCODE_RIGHTBRACKET,
        SDL_SCANCODE_BACKSLASH,      SDL_SCANCODE_CAPSLOCK,
        SDL_SCANCODE_SEMICOLON,      SDL_SCANCODE_APOSTROPHE,
        SDL_SCANCODE_RETURN,         SDL_SCANCODE_LSHIFT,
        SDL_SCANCODE_COMMA,          SDL_SCANCODE_PERIOD,
        SDL_SCANCODE_SLASH,          SDL_SCANCODE_RSHIFT,
        SDL_SCANCODE_LCTRL,          SDL_SCANCODE_LGUI,
        SDL_SCANCODE_LALT,           SDL_SCANCODE_SPACE,
        SDL_SCANCODE_RALT,           SDL_SCANCODE_RGUI,
        SDL_SCANCODE_APPLICATION,    SDL_SCANCODE_RCTRL,
        SDL_SCANCODE_PRINTSCREEN,    SDL_SCANCODE_SCROLLLOCK,
        SDL_SCANCODE_PAUSE,          SDL_SCANCODE_INSERT,
        SDL_SCANCODE_HOME,           SDL_SCANCODE_PAGEUP,
        SDL_SCANCODE_DELETE,         SDL_SCANCODE_END,
        SDL_SCANCODE_PAGEDOWN,       SDL_SCANCODE_UP,
        SDL_SCANCODE_LEFT,           SDL_SCANCODE_DOWN,
        SDL_SCANCODE_RIGHT,          SDL_SCANCODE_NUMLOCKCLEAR,
        SDL_SCANCODE_KP_DIVIDE,      SDL_SCANCODE_KP_MULTIPLY,
        SDL_SCANCODE_KP_MINUS,       SDL_SCANCODE_KP_PLUS,
        SDL_SCANCODE_KP_ENTER,       SDL_SCANCODE_KP_PERIOD,
        SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_INTERNATIONAL2,
        SDL_SCANCODE_INTERNATIONAL3, SDL_SCANCODE_INTERNATIONAL4,
        SDL_SCANCODE_INTERNATIONAL5, SDL_SCANCODE_NONUSBACKSLASH,
    };
    for (SDL_Scancode key : keys) {
        const int dik = host_dik_from_scancode(key);
        EXPECT_NE(dik, 0) << SDL_GetScancodeName(key);
        EXPECT_TRUE(seen.insert(dik).second) << SDL_GetScancodeName(key) << " repeats " << dik;
    }
    for (int i = SDL_SCANCODE_A; i <= SDL_SCANCODE_0; ++i) {
        EXPECT_TRUE(seen.insert(host_dik_from_scancode(i)).second) << i;
    }
    for (int i = SDL_SCANCODE_F1; i <= SDL_SCANCODE_F12; ++i)
        EXPECT_TRUE(seen.insert(host_dik_from_scancode(i)).second);
    for (int i = SDL_SCANCODE_KP_1; i <= SDL_SCANCODE_KP_0; ++i)
        EXPECT_TRUE(seen.insert(host_dik_from_scancode(i)).second);
}

TEST(KeyTables, VirtualKeyCodes) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        int vk;
    };
    const Case cases[] = {
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},
        {SDL_SCANCODE_UP, SDLK_UP, 0x26},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B},
        {SDL_SCANCODE_F1, SDLK_F1, 0x70},
        {SDL_SCANCODE_F12, SDLK_F12, 0x7B},
        {SDL_SCANCODE_W, SDLK_w, 'W'},
        {SDL_SCANCODE_A, SDLK_a, 'A'},
        {SDL_SCANCODE_S, SDLK_s, 'S'},
        {SDL_SCANCODE_D, SDLK_d, 'D'},
        {SDL_SCANCODE_R, SDLK_r, 'R'},
        {SDL_SCANCODE_Z, SDLK_z, 'Z'},
        {SDL_SCANCODE_5, SDLK_5, '5'},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, 0x67},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x10},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x11},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x08},
        {SDL_SCANCODE_TAB, SDLK_TAB, 0x09},
        {SDL_SCANCODE_INTERNATIONAL3, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL3), 0xDC},  // Yen
        {SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL1), 0xE2},  // Ro
        {SDL_SCANCODE_INTERNATIONAL4, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL4), 0x1C},  // Henkan
        {SDL_SCANCODE_INTERNATIONAL5, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL5), 0x1D},  // Muhenkan
        {SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL2), 0x15},  // Kana
        // letters and digits follow the layout: the AZERTY key at Q's place types A
        {SDL_SCANCODE_Q, SDLK_a, 'A'},
        {SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
        {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host_vk_from_key(c.scancode, c.keycode), c.vk) << SDL_GetScancodeName(c.scancode);
    }
}
