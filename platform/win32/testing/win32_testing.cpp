// Test controls of the layer (win32_testing.h).
#include "win32_testing.h"

#include "host.h"
#include "win32_state.h"

// Windows go first, while the other tables are still filled. Timers and queues are emptied after
// them, so whatever the earlier steps leave there goes too.
void win32_reset() {
    for (int slot = 0; slot < MaxWindows; ++slot)
        if (win32.windows.used[slot]) destroy_window_silently(slot);
    release_instance_claims();
    release_all_gdi();
    for (int slot = 0; slot < MaxIcons; ++slot) {
        if (!win32.icons.used[slot]) continue;
        // Clearing the item before its slot is released drops the icon's pixel vector with it.
        win32.icons.items[slot] = Icon{};
        handle_release(win32.icons, slot);
    }
    for (WindowClass& window_class : win32.classes) window_class = WindowClass{};
    for (Timer& timer : win32.timers) timer = Timer{};
    // A queue's count alone says how many of its messages are live, so the array itself need not
    // be cleared.
    win32.posted.count = 0;
    win32.input.count = 0;
    win32.quit_requested = false;
    win32.quit_code = 0;
    win32.next_thread_timer_id = 0;
}

int win32_host_window(HWND window) {
    const Window* item = window_of(window);
    return item == nullptr ? 0 : item->host_window;
}

HWND win32_window_of_host(int host_window) {
    const int slot = window_slot_of_host(host_window);
    // Slot 0 is a valid window; only a negative slot means none.
    return slot < 0 ? nullptr : window_handle(slot);
}

int win32_dispatch_pending() {
    int dispatched = 0;
    MSG message;
    while (take_ready_message(&message)) {
        // Translating before dispatching lets a key press produce its WM_CHAR, which a later round
        // of this loop can then dispatch.
        TranslateMessage(&message);
        DispatchMessageA(&message);
        ++dispatched;
    }
    return dispatched;
}

const char* win32_instance_key(LPCSTR class_name, LPCSTR window_name, char* out, size_t out_size) {
    return instance_key(class_name, window_name, out, out_size);
}

const uint32_t* win32_dc_pixels(HDC dc, int* w, int* h, int* pitch_pixels) {
    Surface surface;
    // On a null return the size outputs stay unwritten, so a caller checks the pointer before
    // reading them.
    if (!dc_surface(dc, &surface, nullptr) || surface.pixels == nullptr) return nullptr;
    if (w != nullptr) *w = surface.width;
    if (h != nullptr) *h = surface.height;
    if (pitch_pixels != nullptr) *pitch_pixels = surface.pitch;
    return surface.pixels;
}

const uint32_t* win32_bitmap_pixels(HBITMAP bitmap, int* w, int* h) {
    const int slot = handle_slot(win32.objects, HandleKindGdiObject, bitmap);
    // Brushes live in the same table, so a valid handle may still not be a bitmap.
    if (slot < 0 || win32.objects.items[slot].kind != GdiBitmap) return nullptr;
    // The content may so far be only a fill colour, a window's surface or a list of waiting steps;
    // settling writes it into the pixel vector before its address is handed out.
    settle_bitmap(slot);
    const GdiObject* object = &win32.objects.items[slot];
    if (w != nullptr) *w = object->width;
    if (h != nullptr) *h = object->height;
    return object->pixels.data();
}

HBITMAP win32_selected_bitmap(HDC dc) {
    const DeviceContext* item = handle_lookup(win32.dcs, HandleKindDc, dc);
    if (item == nullptr || item->kind != DcMemory) return nullptr;
    return reinterpret_cast<HBITMAP>(handle_of(win32.objects, HandleKindGdiObject, item->bitmap));
}

const uint32_t* win32_window_pixels(HWND window, int* w, int* h) {
    const Window* item = window_of(window);
    if (item == nullptr || item->surface.empty()) return nullptr;
    if (w != nullptr) *w = item->client_width;
    if (h != nullptr) *h = item->client_height;
    return item->surface.data();
}

int win32_live_dcs() { return handle_count(win32.dcs); }

int win32_live_bitmaps() {
    int count = 0;
    for (int slot = 0; slot < MaxGdiObjects; ++slot) {
        const GdiObject& object = win32.objects.items[slot];
        // A memory context's default bitmap is left out, as it belongs to the context that
        // win32_live_dcs counts.
        if (win32.objects.used[slot] && object.kind == GdiBitmap && !object.owned_by_dc) ++count;
    }
    return count;
}

int win32_live_windows() { return handle_count(win32.windows); }

int win32_live_timers() {
    int count = 0;
    // Timers sit in a plain array rather than a handle table, so their used flags are counted.
    for (const Timer& timer : win32.timers) count += timer.used ? 1 : 0;
    return count;
}

HWND win32_test_window(LPCSTR class_name, WNDPROC proc, HBRUSH background, int width, int height) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = proc;
    window_class.hbrBackground = background;
    window_class.lpszClassName = class_name;
    // Stopping here keeps CreateWindowExA from making a window of some other class that already
    // has this name and a different procedure.
    if (RegisterClassExA(&window_class) == 0) return nullptr;
    // The style lacks WS_VISIBLE, so the window starts hidden until ShowWindow.
    return CreateWindowExA(0, class_name, class_name, WS_CAPTION, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
}
