// Win32 user and GDI: the functions, messages, constants and structures the block puzzle uses, with
// their Windows meanings; where the meaning here is narrower, the declaration says how. Texts are
// Shift-JIS (the ANSI forms). Pixels are 32-bit 0x00RRGGBB whatever the screen.
#pragma once

#include "winbase.h"

struct HWND__;
struct HDC__;
struct HGDIOBJ__;
struct HICON__;
struct HMENU__;
struct HRGN__;
using HWND = HWND__*;
using HDC = HDC__*;
using HGDIOBJ = HGDIOBJ__*;
using HBITMAP = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HRGN = HRGN__*;
using HICON = HICON__*;
using HCURSOR = HICON;
using HMENU = HMENU__*;
using HANDLE = void*;
using LPVOID = void*;
using ATOM = WORD;
using UINT_PTR = uintptr_t;

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// What WM_CREATE's lParam points to: CreateWindowExA's arguments.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Messages
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_TIMER = 0x0113;

// Virtual-key codes
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_F1 = 0x70;
// Letters and digits are their upper-case ASCII codes ('A' to 'Z', '0' to '9').

// Window styles
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// SetWindowPos
#define HWND_TOP (static_cast<HWND>(nullptr))
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;

// GetSystemMetrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// MessageBoxA
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// LoadImageA
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x00000010;

// Raster operations
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD BLACKNESS = 0x00000042;

// Stock objects
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;

// MAKEINTRESOURCE
inline LPCSTR MAKEINTRESOURCEA(int id) {
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(id)));
}

// Classes and windows
// Class styles, menus, extra bytes and the cursor mean nothing here.
ATOM RegisterClassExA(const WNDCLASSEXA* window_class);
// Top-level windows only: a parent is checked, not used. The window takes the single-instance lock of
// its class and title (or FindWindowA's claim of it). Null without a display.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// SW_HIDE hides; every other command shows the window as it is (no minimising or maximising).
BOOL ShowWindow(HWND window, int show_command);
BOOL UpdateWindow(HWND window);
BOOL DestroyWindow(HWND window);
// Another program's window is seen only by class and title both, through its single-instance lock;
// finding none claims that lock for this program in the same step, so of two copies started together
// exactly one finds none. A window found in another program can be compared with null, nothing else.
HWND FindWindowA(LPCSTR class_name, LPCSTR window_name);
// SM_CXSCREEN and SM_CYSCREEN only (the desktop's size); 0 for every other index.
int GetSystemMetrics(int index);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
// No z-order: insert_after is not used; SWP_NOMOVE and SWP_NOSIZE are the only flags.
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// The program's own icon resources only, by id or name; the instance is not used.
HICON LoadIconA(HINSTANCE instance, LPCSTR icon_name);
// Bitmap files only (IMAGE_BITMAP with LR_LOADFROMFILE), at their natural size: cx and cy are 0 or that
// size, never stretched to. Only plain files are read. A bitmap of more than 16M pixels, or one that
// would take the bitmaps loaded from files together past 32M pixels, fails to load.
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT load_flags);
// One OK button whatever the type asks for (its icon bits are shown); returns IDOK when dismissed.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Messages
BOOL GetMessageA(MSG* message, HWND window, UINT filter_min, UINT filter_max);
// WM_CHAR for letters (in lower case: no shift state), digits, Space, Enter, Esc, Backspace and Tab only.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
// Handles WM_CLOSE (destroys the window), WM_PAINT (validates) and WM_ERASEBKGND (the class brush); 0 else.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
// At least 10 ms; a timer has at most one tick waiting, and its ticks stay on the grid of its start.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC timer_function);
BOOL KillTimer(HWND window, UINT_PTR id);
// No regions: the whole client area is invalidated, whatever region is given.
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
// The paint rectangle is the whole client area when anything was invalid.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// GDI
// Null gives the screen's context, on which drawing shows nothing.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
// 32-bit whatever the reference; at most 16M pixels.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Bitmaps (into memory contexts only) and brushes.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// SRCCOPY, SRCPAINT, SRCAND, WHITENESS and BLACKNESS only.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD raster_operation);
// WHITENESS and BLACKNESS only: no brush patterns.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD raster_operation);
// WHITE_BRUSH and BLACK_BRUSH only.
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);
