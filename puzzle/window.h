// The program's one window: start-up, the message loop, the drawing surfaces, the pictures and the
// window procedure with its 20 ms tick.
#pragma once

#include "win32.h"

constexpr int ClientWidth = 720;
constexpr int ClientHeight = 480;
constexpr UINT_PTR TickTimerId = 1;
constexpr UINT TickMilliseconds = 20;

// Indices into images, in load order.
constexpr int ImageTitle = 0;
constexpr int ImageExplanation = 1;
constexpr int ImageBackground = 2;
constexpr int ImageCursor = 3;
constexpr int ImageBlockBlue = 4;
constexpr int ImageBlockGreen = 5;
constexpr int ImageBlockGrey = 6;
constexpr int ImageBlockPurple = 7;
constexpr int ImageBlockRed = 8;
constexpr int ImageBlockYellow = 9;
constexpr int ImageFrame = 10;
constexpr int ImageGameOver = 11;
constexpr int ImageMenuIndicator = 12;
constexpr int ImageNumber = 13;
constexpr int ImageDeadBlock = 14;
constexpr int ImageExplanationVs = 15;
constexpr int ImageCount = 16;

extern const char* const image_paths[ImageCount];

extern HWND main_window;
extern HDC back_dc;
extern HDC image_dc;
extern HDC window_dc;
// What image_dc held when it was made, put back before it is deleted.
extern HGDIOBJ image_dc_original;
extern HBITMAP images[ImageCount];

void run_message_loop();
void fit_client_area(HWND window);
HDC create_back_buffer(HWND window);
void load_images(HWND window);
LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
