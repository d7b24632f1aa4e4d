// Win32 user and GDI: the functions, messages, constants and structures the block puzzle uses, with
// their Windows meanings. Texts are Shift-JIS (the ANSI forms).
#pragma once

#include "../winbase/winbase.h"

// Declared but not defined here: each gives its handle a pointer type of its own, so the compiler
// rejects an HDC where an HWND belongs. Bitmaps and brushes share HGDIOBJ, so mixing those up is
// found only at run time.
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
using COLORREF = DWORD;

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);

struct POINT {
    LONG x;
    LONG y;
};

// right and bottom lie just outside the rectangle, so the width is right - left: 0 and 640 span
// 640 pixels.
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
    // The caller sets this to sizeof(WNDCLASSEXA); Windows refuses the class otherwise.
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // With a null brush Windows erases nothing, and the window procedure has to paint the
    // background itself.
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
    // Members run in the reverse order of CreateWindowExA's parameters, so height comes before
    // width and y before x.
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
    // Nonzero when the background still has to be erased by the code that paints.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Messages
constexpr UINT WM_NULL = 0x0000;
// Sent before CreateWindowExA returns, so the program has not stored the new handle yet; a result
// of -1 cancels the window.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
// Low priority: it is made when no other message waits, and comes again until BeginPaint or a
// similar call validates the window.
constexpr UINT WM_PAINT = 0x000F;
// A request only: DefWindowProcA answers it with DestroyWindow, and a procedure that handles it
// itself may keep the window.
constexpr UINT WM_CLOSE = 0x0010;
// Makes GetMessageA return 0, which ends the usual message loop.
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
// wParam is the timer's id. Like WM_PAINT it yields to other messages, and missed ticks do not
// pile up.
constexpr UINT WM_TIMER = 0x0113;

// Virtual-key codes
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
// Letters and digits are their upper-case ASCII codes ('A' to 'Z', '0' to '9').

// Window styles
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Two bits, 0x00800000 and 0x00400000, so a test for a caption compares the masked value with the
// whole constant.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_VISIBLE = 0x10000000;
// As an int this is -2147483648, so it has to be recognised before any arithmetic on the position.
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// SetWindowPos
#define HWND_TOP (static_cast<HWND>(nullptr))
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

// GetSystemMetrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// MessageBoxA
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONWARNING = 0x00000030;
// Equal to MB_ICONWARNING, so one switch cannot have a case for both.
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// LoadImageA
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_LOADFROMFILE = 0x00000010;

// Raster operations
constexpr DWORD SRCCOPY = 0x00CC0020;
// The third byte is the truth table of the operation, with the source as 0xCC and the destination
// as 0xAA: OR gives 0xEE here, and AND gives 0x88 in SRCAND.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD BLACKNESS = 0x00000042;

// Stock objects
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;

// MAKEINTRESOURCE
inline LPCSTR MAKEINTRESOURCEA(int id) {
    // The cast to WORD keeps 16 bits, so 0x12345 becomes 0x2345. The result is a number below
    // 65536 in pointer form and must not be read as a string.
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(id)));
}

// Classes and windows
ATOM RegisterClassExA(const WNDCLASSEXA* window_class);
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL ShowWindow(HWND window, int show_command);
BOOL UpdateWindow(HWND window);
BOOL DestroyWindow(HWND window);
// Not a pure query: when no window is found, the class and title are claimed for this process, and
// the window made of them later takes that lock over.
HWND FindWindowA(LPCSTR class_name, LPCSTR window_name);
int GetSystemMetrics(int index);
// Screen coordinates with the frame included, whereas GetClientRect starts at (0, 0) and leaves
// the frame out; the difference in size is the frame.
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
HICON LoadIconA(HINSTANCE instance, LPCSTR icon_name);
HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT load_flags);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Messages
BOOL GetMessageA(MSG* message, HWND window, UINT filter_min, UINT filter_max);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exit_code);
// With a null window the given id does not name the new timer; the returned one does, and
// KillTimer needs it.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC timer_function);
BOOL KillTimer(HWND window, UINT_PTR id);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
// Each call needs its EndPaint.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// GDI
HDC GetDC(HWND window);
// Pairs with GetDC; a context from CreateCompatibleDC goes to DeleteDC instead.
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Returns the object selected before, which callers keep to put back before they delete their own.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD raster_operation);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD raster_operation);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);
