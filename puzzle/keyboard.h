// Key presses: the title menu, the screens, both players' cursors and swaps, F1 and Esc.
#pragma once

#include "win32.h"

constexpr int KeyA = 'A';
constexpr int KeyD = 'D';
constexpr int KeyR = 'R';
constexpr int KeyS = 'S';
constexpr int KeyW = 'W';

void handle_key(WPARAM key, HWND window);
