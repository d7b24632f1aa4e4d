// The layer's process state: window classes, windows, timers, queues, drawing contexts and GDI
// objects, in fixed-size tables; shared by the layer's files only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "handle_table.h"
#include "raster.h"
#include "win32.h"

constexpr int MaxClasses = 16;
constexpr int MaxWindows = 16;
constexpr int MaxTimers = 64;
constexpr int MaxDcs = 64;
constexpr int MaxGdiObjects = 1024;
constexpr int MaxIcons = 8;
constexpr int MaxQueuedMessages = 256;
constexpr int MaxNameBytes = 256;
constexpr int MaxClientSide = 8192;
constexpr int MaxInstanceClaims = 8;
constexpr int MaxInstanceKeyBytes = MaxNameBytes * 7;
// Sides and pixels of one bitmap, made or loaded: a small file cannot ask for gigabytes (16M pixels, 64 MiB,
// 48 times the puzzle's largest picture, 720x480).
constexpr int MaxBitmapSide = 16384;
constexpr int64_t MaxBitmapPixels = int64_t{16} * 1024 * 1024;
// Pixels of all bitmaps loaded from files together (128 MiB): however many files are hostile, they take
// no more. The bitmaps a program makes itself are not counted, so its back buffer never fails for them.
constexpr int64_t MaxLoadedPixels = 2 * MaxBitmapPixels;

struct WindowClass {
    bool used;
    char name[MaxNameBytes];
    UINT style;
    WNDPROC procedure;
    HBRUSH background;
    HICON icon;
    HICON small_icon;
};

struct Window {
    int class_index;
    WNDPROC procedure;
    DWORD style;
    char title[MaxNameBytes];  // Shift-JIS
    int host_window;
    int instance_lock;  // the host's lock handle; negative when another process held it or none could be taken
    bool visible;
    bool destroying;
    bool invalid;        // has something to paint
    bool erase_pending;  // the next paint erases with the class brush first
    bool surface_dirty;  // drawn since last presented
    bool surface_same;   // drawn since last presented, but only ever to what it showed then
    int client_width;
    int client_height;
    std::vector<uint32_t> surface;  // the client area
    int mirror_bitmap;              // slot + 1 of the bitmap whose content is this surface (ContentWindow), 0 if none
};

struct Timer {
    bool used;
    HWND window;
    UINT_PTR id;
    uint64_t period;
    uint64_t due;
    TIMERPROC procedure;
};

enum DcKind { DcMemory, DcWindow, DcPaint, DcScreen };

struct DeviceContext {
    int kind;  // DcKind
    HWND window;
    int bitmap;          // memory contexts: the selected bitmap's slot
    int default_bitmap;  // memory contexts: the context's own 1x1 bitmap
    int brush;
};

enum GdiKind { GdiBitmap, GdiBrush };

// What a bitmap's content is. A frame is drawn into a back buffer, handed whole to the window, and the
// back buffer filled white, every tick: rather than copy and fill, the window takes the bitmap's
// pixels, and the bitmap holds the fact that it equals the window, then that it is all white. Its
// pixels are made to hold the content only when something needs them (settle_bitmap).
enum BitmapContent {
    ContentPixels,  // the pixels are the content
    ContentFilled,  // every pixel is fill_colour
    ContentWindow,  // the content is the surface of the window mirrored_window
    ContentSteps,   // the content is what the steps listed for it draw (frame_steps.cpp), none drawn yet
};

struct GdiObject {
    int kind;  // GdiKind
    bool stock;
    bool owned_by_dc;  // a memory context's default bitmap
    bool loaded;       // from a file: counted in Win32State::loaded_pixels
    int selected_in;   // bitmaps: the context slot it is selected into, -1 if none
    int width;
    int height;
    uint32_t colour;  // brushes
    std::vector<uint32_t> pixels;
    int content;  // bitmaps: BitmapContent
    uint32_t fill_colour;
    int mirrored_window;  // a window slot
    uint64_t version;     // bitmaps: a new one, never used before, whenever the content may have changed
};

struct Icon {
    const void* resource;
    int width;
    int height;
    std::vector<uint32_t> argb;
};

// A class and title that FindWindowA found no window of and claimed for this process, so that no other
// copy finds none too; the window made of them later takes the claim's lock over.
struct InstanceClaim {
    bool used;
    int lock;  // the host's lock handle, or HostInstanceUnavailable
    char key[MaxInstanceKeyBytes];
};

struct MessageQueue {
    MSG messages[MaxQueuedMessages];
    int count;
};

struct Win32State {
    WindowClass classes[MaxClasses];
    HandleTable<Window, MaxWindows> windows;
    Timer timers[MaxTimers];
    HandleTable<DeviceContext, MaxDcs> dcs;
    HandleTable<GdiObject, MaxGdiObjects> objects;
    HandleTable<Icon, MaxIcons> icons;
    InstanceClaim claims[MaxInstanceClaims];
    MessageQueue posted;
    MessageQueue input;
    bool quit_requested;
    int quit_code;
    int64_t loaded_pixels;  // of the live bitmaps loaded from files
    UINT_PTR next_thread_timer_id;
    int stock_white_brush;  // slot + 1, 0 until first asked for
    int stock_black_brush;
};

extern Win32State win32;

// Windows
Window* window_of(HWND window);  // null for invalid and destroyed handles
HWND window_handle(int slot);
int window_slot_of_host(int host_window);
LRESULT send_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void destroy_window_silently(int slot);
void release_instance_claims();
// The key FindWindowA and CreateWindowExA lock for a class and title (both Shift-JIS), as UTF-8 in out.
const char* instance_key(LPCSTR class_name, LPCSTR window_name, char* out, size_t out_size);

// Drawing
// What a context draws into, its content made readable; false for an invalid context.
bool dc_surface(HDC dc, Surface* surface, Window** window);
void settle_bitmap(int slot);
// Before a window's surface changes: a bitmap whose content it is takes its own copy first.
void detach_window_surface(Window& window);
void mark_window_drawn(Window* window);
// Drawn again, but only to what it shows already: unless it changed since last presented, it is presented
// as unchanged.
void mark_window_drawn_same(Window* window);
// The bitmap's content changes: it takes a new version.
void touch_bitmap(int slot);
void present_drawn_windows();
void release_dcs_of_window(HWND window);
HDC new_paint_dc(HWND window);
void release_paint_dc(HWND window, HDC dc);
int stock_brush_slot(int index);
void release_all_gdi();

// Frames that repeat (frame_steps.cpp). A frame drawn into a bitmap and handed whole to a window every tick
// is mostly the frame before: the bitmap's drawing steps since it was last covered whole are listed, and
// while they repeat those that drew the window's surface they wait rather than draw, and the hand-over of a
// bitmap so drawn leaves the window as it is. Only the bitmap last handed over is listed.
struct BlitStep {
    int operation;  // RasterOperation
    int x, y, width, height;
    int source;  // bitmap slot; -1 without a source
    uint64_t source_version;
    int source_x, source_y;
};
// A step into the bitmap, before it is drawn (replaces_whole: it covers every pixel). True when it waits:
// the bitmap's content is then ContentSteps, nothing drawn. Otherwise the caller draws it, the bitmap's
// earlier steps drawn first where they waited. listed false: a step of a kind the list cannot hold.
bool steps_take(int bitmap, const BlitStep& step, bool listed, bool replaces_whole);
// Draws the steps of a bitmap whose content is ContentSteps.
void steps_draw(int bitmap);
// Before any drawing but a step taken above: the bitmap whose steps wait has them drawn.
void steps_settle();
// A hand-over of the whole bitmap to the window (same size): true when its steps are just those behind
// the window's surface, which then stays as it is. steps_handed_over after a hand-over that copied.
bool steps_repeat_window(int bitmap, int window);
void steps_handed_over(int bitmap, int window);
// The window's surface changes other than by a hand-over; the bitmap goes or changes unlisted.
void steps_forget_window(int window);
void steps_forget_bitmap(int bitmap);
void steps_reset();

// Messages
bool queue_push(MessageQueue& queue, const MSG& message);
void remove_messages_of_window(HWND window);
void remove_timers_of_window(HWND window);
void pump_host_events();
// After the host's events: the next message ready now for any window, as a modal loop takes it; WM_QUIT
// stays pending. False when none is.
bool take_ready_message(MSG* message);

uint64_t now_ms();
// Starts the host on first use, as a Windows program finds its desktop there; false without a display.
bool ensure_host();
