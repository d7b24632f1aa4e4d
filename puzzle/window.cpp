/*
 * Starts the program, owns the drawing surfaces and drives the game from a window timer. WinMain
 * creates the window, and WM_CREATE builds the back buffer, loads the pictures and resets the game
 * before the message loop runs. From then on each timer tick steps the rules and draws a frame,
 * while key presses go to handle_key between ticks. WM_DESTROY releases the surfaces and posts the
 * quit message that ends the loop.
 */
#include "window.h"

#include <ctime>

#include "board.h"
#include "clock_speed.h"
#include "game_state.h"
#include "gravity_rise.h"
#include "keyboard.h"
#include "matching.h"
#include "render.h"

// The order must match the Image constants, which index the loaded pictures. The paths are
// relative, so they resolve against the current directory.
const char* const image_paths[ImageCount] = {
    "Images\\title.bmp",      "Images\\explanation.bmp",  "Images\\background_.bmp", "Images\\cursor.bmp",
    "Images\\Block_Blue.bmp", "Images\\Block_Green.bmp",  "Images\\Block_Grey.bmp",  "Images\\Block_Purple.bmp",
    "Images\\Block_Red.bmp",  "Images\\Block_Yellow.bmp", "Images\\frame_.bmp",      "Images\\GameOver.bmp",
    "Images\\Wexlin.bmp",     "Images\\number.bmp",       "Images\\block_GO.bmp",    "Images\\explanationVS.bmp",
};

HWND main_window;
HDC back_dc;
HDC image_dc;
HDC window_dc;
HGDIOBJ image_dc_original;
HBITMAP images[ImageCount];

namespace {

constexpr const char* ClassName = "KRVM";
constexpr const char* WindowTitle = "Tilvex";
constexpr int IconResourceId = 101;

HBITMAP back_bitmap;

// Runs inside CreateWindowExA, before main_window is assigned, so the handle is passed along.
// window_dc is held until on_destroy because render_frame copies each finished frame through it.
void on_create(HWND window) {
    SetTimer(window, TickTimerId, TickMilliseconds, nullptr);
    crt_srand(static_cast<unsigned>(time(nullptr)));
    load_images(window);
    fit_client_area(window);
    reset_game();
    window_dc = GetDC(window);
    image_dc = CreateCompatibleDC(window_dc);
}

// The order matters: the clock sets rise_interval before the boards rise, and find_matches starts
// clear timers before gravity and rise, so a fresh match neither falls nor moves up in the same
// tick. Invalidating with FALSE avoids a white erase before the frame is drawn.
void on_tick(HWND window, WPARAM timer_id) {
    InvalidateRgn(window, nullptr, FALSE);
    if (timer_id == TickTimerId) {
        update_clock_and_speed();
        find_matches();
        apply_gravity();
        rise_board_p1();
        if (vs_mode == 1) {
            rise_board_p2();
        }
        render_frame(window);
    }
    UpdateWindow(window);
}

// The original object goes back into image_dc before that context is deleted, and back_dc goes
// before back_bitmap, since a bitmap still selected into a context cannot be deleted.
void on_destroy(HWND window) {
    SelectObject(image_dc, image_dc_original);
    KillTimer(window, TickTimerId);
    DeleteDC(image_dc);
    DeleteDC(back_dc);
    DeleteObject(back_bitmap);
    ReleaseDC(window, window_dc);
    PostQuitMessage(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Centres a 720x480 outer rectangle; the client-area fit later grows it from this corner.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - ClientWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - ClientHeight) / 2;

    // A window with this class and title means the game is already running, so a second start ends
    // here.
    main_window = FindWindowA(ClassName, WindowTitle);
    if (main_window != nullptr) {
        return 0;
    }

    WNDCLASSEXA window_class;
    window_class.cbSize = sizeof(WNDCLASSEXA);
    window_class.style = 0;
    window_class.lpfnWndProc = main_window_proc;
    window_class.cbClsExtra = 0;
    window_class.cbWndExtra = 0;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IconResourceId));
    window_class.hIconSm = window_class.hIcon;
    window_class.hCursor = nullptr;
    window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
    window_class.lpszMenuName = nullptr;
    window_class.lpszClassName = ClassName;
    if (RegisterClassExA(&window_class) == 0) {
        return 0;
    }

    // The style has no sizing border or maximize box, so the user cannot stretch the client area
    // away from the fixed drawing coordinates.
    main_window = CreateWindowExA(0, ClassName, WindowTitle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                                  ClientWidth, ClientHeight, nullptr, nullptr, instance, nullptr);
    if (main_window == nullptr) {
        MessageBoxA(nullptr, "ウィンドウの作成に失敗しました", "エラー", MB_OK);
        return 0;
    }

    ShowWindow(main_window, SW_SHOW);
    UpdateWindow(main_window);
    run_message_loop();
    return 0;
}

void run_message_loop() {
    MSG message;
    for (;;) {
        const BOOL result = GetMessageA(&message, nullptr, 0, 0);
        // 0 is WM_QUIT and -1 an error; a plain truth test would take -1 for a message.
        if (result == 0 || result == -1) {
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Outer minus client size is the frame, which is added to the wanted client size. If a 720x480
// window had a 714x451 client, the frame would be 6x29 and the new outer size 726x509.
void fit_client_area(HWND window) {
    RECT outer;
    RECT client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int outer_width = outer.right - outer.left;
    const int outer_height = outer.bottom - outer.top;
    const int client_width = client.right - client.left;
    const int client_height = client.bottom - client.top;
    SetWindowPos(window, HWND_TOP, 0, 0, outer_width - client_width + ClientWidth,
                 outer_height - client_height + ClientHeight, SWP_NOMOVE);
}

HDC create_back_buffer(HWND window) {
    HDC window_context = GetDC(window);
    HDC memory_context = CreateCompatibleDC(window_context);
    // From the window's context, not the memory one, so the bitmap has the screen's format.
    back_bitmap = CreateCompatibleBitmap(window_context, ClientWidth, ClientHeight);
    SelectObject(memory_context, back_bitmap);
    PatBlt(memory_context, 0, 0, ClientWidth, ClientHeight, WHITENESS);
    ReleaseDC(window, window_context);
    return memory_context;
}

void load_images(HWND window) {
    back_dc = create_back_buffer(window);
    for (int index = 0; index < ImageCount; index++) {
        // A failed load leaves null in its slot, and copy_image then draws with the picture
        // selected before.
        images[index] =
            static_cast<HBITMAP>(LoadImageA(nullptr, image_paths[index], IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    // One warning however many are missing; play goes on without them.
    for (int index = 0; index < ImageCount; index++) {
        if (images[index] == nullptr) {
            MessageBoxA(window, "bmpのロードに失敗しました。", "エラー", MB_ICONWARNING);
            break;
        }
    }
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            on_create(window);
            break;
        case WM_TIMER:
            on_tick(window, wParam);
            break;
        case WM_KEYDOWN:
            handle_key(wParam, window);
            break;
        case WM_CLOSE:
            DestroyWindow(window);
            break;
        case WM_DESTROY:
            on_destroy(window);
            break;
        default:
            break;
    }
    // Handled messages come here too. WM_PAINT has no case: the default handling validates the
    // window, and the next tick redraws it.
    return DefWindowProcA(window, message, wParam, lParam);
}
