// The keyboard as the scenes see it: one hold counter per DirectInput scan code.
#pragma once

#include "battle_types.h"

// One snapshot of the keyboard: a key down counts one more frame, a key up goes back to 0.
void update_key_counters(int key_hold[KeyCount]);

// A fresh press: the first frame the key is down.
inline bool key_pressed(const int key_hold[KeyCount], int key) { return key_hold[key] == 1; }
