// The game kit: window, 640x480 16-bit screen, pictures, text, keyboard, log and archive lookup.
// Every operation returns int; texts and paths are Shift-JIS. Failures are also written to Log.txt.
#pragma once

constexpr int KitScreenWidth = 640;
constexpr int KitScreenHeight = 480;
constexpr int KitDrawTargetBack = -2;   // drawn off screen, shown by kit_present_frame
constexpr int KitDrawTargetFront = -4;  // the picture the window shows now

// ---- before kit_init -------------------------------------------------------------------------------------
// Always 0. The screen is always a window here: full screen is not offered.
int ChangeWindowMode(int windowed);
// 0; -1 for an id outside 0 to 65535. The icon is looked up among the program's resources at kit_init.
int kit_set_window_icon_id(int icon_id);
// 0; -1 for a null title or one of 256 bytes or more. Set before kit_init it is also the window's class.
int kit_set_window_title(const char* title);
// ---- start and stop --------------------------------------------------------------------------------------
// Opens the 640x480 window, writes a new Log.txt and makes the front screen the draw target. 0; -1 when no
// display can be opened, a window of the same class exists (another copy runs) or the window cannot be made.
int kit_init();
// Frees every picture, closes the window. 0; -1 when the kit is not started.
int kit_shutdown();
// Handles the window's pending events; while the window is unfocused or minimised it waits until it is
// back. 0; -1 once the window was closed (or before kit_init).
int kit_process_messages();
// ---- pictures --------------------------------------------------------------------------------------------
// A handle (0 or more) to the picture at path, its format read from the content (an entry of the folder's
// ".DXA" archive first, then the plain file; an "_a" companion gives alpha); -1 when it cannot be loaded.
// mode is ignored: every picture is held the same way.
int kit_load_image(const char* path, int mode);
// 0; -1 for a handle that is not loaded.
int kit_free_image(int handle);
// ---- drawing ---------------------------------------------------------------------------------------------
// The 5-6-5 colour value of red, green, blue (each clamped to 0 to 255), as texts take it.
int kit_get_color(int red, int green, int blue);
// Scales each channel of everything drawn afterwards by red/255, green/255, blue/255. Always 0.
int kit_set_draw_bright(int red, int green, int blue);
// KitDrawTargetBack or KitDrawTargetFront: 0; any other value: -1, the target stays.
int kit_set_draw_target(int target);
// Fills the draw target with black. 0; -1 before kit_init.
int kit_clear_draw_target();
// states256[i] is 1 while the key of DirectInput scan code i is down, else 0. 0; -1 for a null buffer or
// before kit_init (all keys up then).
int kit_get_all_key_states(char* states256);
// Draws the picture with its top-left corner at (x, y), clipped to the screen. With transparent non-zero
// pure black pixels are left out; pixels with alpha are blended either way. 0; -1 for a handle that is not
// loaded, or before kit_init.
int kit_draw_image(int x, int y, int handle, int transparent);
// kit_load_image, kit_draw_image and kit_free_image in one call. 0; -1 when the picture cannot be loaded,
// or before kit_init.
int kit_load_and_draw_image(int x, int y, const char* path, int transparent);
// printf into 2048 bytes (a longer text is cut, never inside a two-byte character), drawn in the default
// font ("ＭＳ ゴシック", 16 pixels) in a kit_get_color colour, (x, y) its top-left corner. 0; -1 for a null
// format, before kit_init, or when no font can be found.
int kit_draw_formatted_text(int x, int y, int colour, const char* format, ...) __attribute__((format(printf, 4, 5)));
// Shows the back screen, waiting for the display's vertical blank (or a 60th of a second); the front screen
// then holds the same picture. 0; -1 before kit_init.
int kit_present_frame();
