// The game kit: window, 640x480 16-bit screen, pictures, text, keyboard, log and archive lookup.
// Every operation returns int; texts and paths are Shift-JIS.
#pragma once

constexpr int KitScreenWidth = 640;
constexpr int KitScreenHeight = 480;
constexpr int KitDrawTargetBack = -2;
constexpr int KitDrawTargetFront = -4;

int ChangeWindowMode(int windowed);
int kit_set_window_icon_id(int icon_id);
int kit_set_window_title(const char* title);
int kit_init();
int kit_shutdown();
int kit_process_messages();
int kit_load_image(const char* path, int mode);
int kit_free_image(int handle);
int kit_get_color(int red, int green, int blue);
int kit_set_draw_bright(int red, int green, int blue);
int kit_set_draw_target(int target);
int kit_clear_draw_target();
int kit_get_all_key_states(char* states256);
int kit_draw_image(int x, int y, int handle, int transparent);
int kit_load_and_draw_image(int x, int y, const char* path, int transparent);
int kit_draw_formatted_text(int x, int y, int colour, const char* format, ...) __attribute__((format(printf, 4, 5)));
int kit_present_frame();
