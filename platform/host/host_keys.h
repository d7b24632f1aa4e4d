// Key translation from SDL's codes to the codes Windows programs read.
#pragma once

// DirectInput keyboard scan code of an SDL scancode (SDL_Scancode); 0 when the key has none.
int host_dik_from_scancode(int sdl_scancode);
// Windows virtual-key code of a key (SDL_Scancode and SDL_Keycode); 0 when the key has none. Letters and
// digits follow the keyboard layout, as on Windows; every other key follows its place on the keyboard.
int host_vk_from_key(int sdl_scancode, int sdl_keycode);
