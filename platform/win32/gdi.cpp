// GDI: drawing contexts, bitmaps, stock brushes and rectangle copies.
#include <unistd.h>

#include <cstring>

#include "host.h"
#include "win32_state.h"

namespace {

HDC dc_handle(int slot) { return reinterpret_cast<HDC>(handle_of(win32.dcs, HandleKindDc, slot)); }
HGDIOBJ object_handle(int slot) {
    return reinterpret_cast<HGDIOBJ>(handle_of(win32.objects, HandleKindGdiObject, slot));
}
int dc_slot(HDC dc) { return handle_slot(win32.dcs, HandleKindDc, dc); }
int object_slot(HGDIOBJ object) { return handle_slot(win32.objects, HandleKindGdiObject, object); }

// A bitmap of width x height black pixels; -1 when too large or the table is full.
int new_bitmap(int width, int height) {
    if (width < 1 || height < 1 || width > MaxBitmapSide || height > MaxBitmapSide ||
        static_cast<int64_t>(width) * height > MaxBitmapPixels)
        return -1;
    const int slot = handle_allocate(win32.objects);
    if (slot < 0) return -1;
    GdiObject& bitmap = win32.objects.items[slot];
    bitmap.kind = GdiBitmap;
    bitmap.selected_in = -1;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<size_t>(width) * height, 0);
    touch_bitmap(slot);
    return slot;
}

// The bitmap no longer stands for a window's surface; its pixels are taken to be its content.
void unlink_window(GdiObject& bitmap) {
    if (bitmap.content == ContentWindow) win32.windows.items[bitmap.mirrored_window].mirror_bitmap = 0;
    bitmap.content = ContentPixels;
}

void free_object(int slot) {
    // Steps that wait may read it.
    steps_settle();
    steps_forget_bitmap(slot);
    GdiObject& object = win32.objects.items[slot];
    if (object.loaded) win32.loaded_pixels -= static_cast<int64_t>(object.width) * object.height;
    unlink_window(object);
    object = GdiObject{};
    handle_release(win32.objects, slot);
}

int new_dc(int kind, HWND window) {
    const int slot = handle_allocate(win32.dcs);
    if (slot < 0) return -1;
    DeviceContext& dc = win32.dcs.items[slot];
    dc.kind = kind;
    dc.window = window;
    dc.bitmap = -1;
    dc.default_bitmap = -1;
    dc.brush = stock_brush_slot(WHITE_BRUSH);
    return slot;
}

bool raster_operation_of(DWORD code, RasterOperation* operation) {
    switch (code) {
        case SRCCOPY:
            *operation = RasterCopy;
            return true;
        case SRCPAINT:
            *operation = RasterOr;
            return true;
        case SRCAND:
            *operation = RasterAnd;
            return true;
        case WHITENESS:
            *operation = RasterWhite;
            return true;
        case BLACKNESS:
            *operation = RasterBlack;
            return true;
        default:
            return false;
    }
}

// What a context draws into, looked at only: its surface, its window (window and paint contexts) or
// its bitmap's slot (memory contexts; else -1).
struct DcView {
    Surface surface;
    Window* window;
    int bitmap;
};

bool dc_view(HDC handle, DcView* view) {
    *view = DcView{Surface{nullptr, 0, 0, 0}, nullptr, -1};
    const int slot = dc_slot(handle);
    if (slot < 0) return false;
    const DeviceContext& dc = win32.dcs.items[slot];
    if (dc.kind == DcMemory) {
        GdiObject& bitmap = win32.objects.items[dc.bitmap];
        view->surface = Surface{bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width};
        view->bitmap = dc.bitmap;
    } else if (dc.kind == DcWindow || dc.kind == DcPaint) {
        Window* window = window_of(dc.window);
        if (window == nullptr) return false;
        view->surface =
            Surface{window->surface.data(), window->client_width, window->client_height, window->client_width};
        view->window = window;
    }
    return true;  // the screen context has no surface here: drawing on it shows nothing
}

// The rectangle (x, y, width, height) holds every pixel of the surface.
bool covers_whole(const Surface& surface, int64_t x, int64_t y, int64_t width, int64_t height) {
    return x <= 0 && y <= 0 && x + width >= surface.width && y + height >= surface.height;
}

// Readies a context to be drawn on. replacing: every pixel is about to be overwritten, so a bitmap's
// content need not be settled first.
void prepare_target(const DcView& view, bool replacing) {
    if (view.bitmap >= 0) {
        touch_bitmap(view.bitmap);
        if (replacing)
            unlink_window(win32.objects.items[view.bitmap]);
        else
            settle_bitmap(view.bitmap);
    } else if (view.window != nullptr) {
        detach_window_surface(*view.window);
    }
}

// A fill of a whole bitmap is kept as its colour until the pixels are needed.
bool fill_whole_bitmap(const DcView& view, int x, int y, int width, int height, uint32_t colour) {
    if (view.bitmap < 0 || !covers_whole(view.surface, x, y, width, height)) return false;
    GdiObject& bitmap = win32.objects.items[view.bitmap];
    touch_bitmap(view.bitmap);
    unlink_window(bitmap);
    bitmap.content = ContentFilled;
    bitmap.fill_colour = colour;
    return true;
}

// A plain copy of a whole bitmap to a window of its size, pixel for pixel, gives the window the bitmap's
// pixels; the bitmap keeps the fact that it equals the window's surface.
bool hand_over_to_window(const DcView& target, const DcView& from, int x, int y, int width, int height, int source_x,
                         int source_y) {
    if (target.window == nullptr || from.bitmap < 0 || x != source_x || y != source_y) return false;
    if (from.surface.width != target.surface.width || from.surface.height != target.surface.height) return false;
    if (!covers_whole(target.surface, x, y, width, height)) return false;
    Window& window = *target.window;
    const int window_slot = static_cast<int>(&window - win32.windows.items);
    GdiObject& bitmap = win32.objects.items[from.bitmap];
    if (bitmap.content == ContentWindow && bitmap.mirrored_window == window_slot) {
        mark_window_drawn_same(&window);  // nothing drawn since
        return true;
    }
    if (steps_repeat_window(from.bitmap, window_slot)) {
        // The bitmap's steps drew just what the window shows: the window is left as it is. (Only the
        // bitmap handed over last can mirror a window, and its steps began by covering it whole.)
        unlink_window(bitmap);
        mark_window_drawn_same(&window);
    } else {
        settle_bitmap(from.bitmap);
        detach_window_surface(window);
        window.surface.swap(bitmap.pixels);
        mark_window_drawn(&window);
    }
    bitmap.content = ContentWindow;
    bitmap.mirrored_window = window_slot;
    window.mirror_bitmap = from.bitmap + 1;
    steps_handed_over(from.bitmap, window_slot);
    return true;
}

// A step into a bitmap's context that may wait rather than draw (steps_take); before any other drawing the
// steps that wait are drawn. True when it waits.
bool step_waits(const DcView& target, const BlitStep& step, bool listed, bool replaces_whole) {
    if (target.bitmap < 0) {
        steps_settle();
        return false;
    }
    if (!steps_take(target.bitmap, step, listed, replaces_whole)) return false;
    GdiObject& bitmap = win32.objects.items[target.bitmap];
    touch_bitmap(target.bitmap);
    if (bitmap.content != ContentSteps) {
        unlink_window(bitmap);  // the step covers every pixel
        bitmap.content = ContentSteps;
    }
    return true;
}

// A bitmap file's bytes. Only a plain file of at most max_bytes is read, never waited on or read without end.
bool read_bitmap_file(const char* path, size_t max_bytes, std::vector<uint8_t>* bytes) {
    uint64_t size = 0;
    const char* reason = "";
    const int fd = host_file_open(path, &size, &reason);
    if (fd < 0) return false;
    const bool plain = size <= max_bytes;
    if (plain) {
        bytes->resize(static_cast<size_t>(size));
        bytes->resize(host_file_read(fd, bytes->data(), bytes->size()));  // a file cut short is decoded as it stands
    }
    close(fd);
    return plain;
}

}  // namespace

int stock_brush_slot(int index) {
    int* slot = index == WHITE_BRUSH   ? &win32.stock_white_brush
                : index == BLACK_BRUSH ? &win32.stock_black_brush
                                       : nullptr;
    if (slot == nullptr) return -1;
    if (*slot > 0 && win32.objects.used[*slot - 1]) return *slot - 1;
    const int allocated = handle_allocate(win32.objects);
    if (allocated < 0) return -1;
    *slot = allocated + 1;
    GdiObject& brush = win32.objects.items[allocated];
    brush.kind = GdiBrush;
    brush.stock = true;
    brush.selected_in = -1;
    brush.colour = index == WHITE_BRUSH ? RasterWhitePixel : 0;
    return allocated;
}

bool dc_surface(HDC handle, Surface* surface, Window** window_out) {
    DcView view;
    const bool valid = dc_view(handle, &view);
    if (view.bitmap >= 0) {
        // Its pixels go out to be read or written: its steps no longer tell its content.
        settle_bitmap(view.bitmap);
        steps_forget_bitmap(view.bitmap);
        touch_bitmap(view.bitmap);
    } else if (view.window != nullptr) {
        steps_forget_window(static_cast<int>(view.window - win32.windows.items));
    }
    *surface = view.surface;
    if (window_out != nullptr) *window_out = view.window;
    return valid;
}

void settle_bitmap(int slot) {
    GdiObject& bitmap = win32.objects.items[slot];
    if (bitmap.content == ContentSteps) steps_draw(slot);
    if (bitmap.content == ContentFilled) {
        raster_fill(Surface{bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width}, 0, 0, bitmap.width,
                    bitmap.height, bitmap.fill_colour);
    } else if (bitmap.content == ContentWindow) {
        const Window& window = win32.windows.items[bitmap.mirrored_window];
        std::memcpy(bitmap.pixels.data(), window.surface.data(), bitmap.pixels.size() * sizeof(uint32_t));
    }
    unlink_window(bitmap);
}

void detach_window_surface(Window& window) {
    steps_forget_window(static_cast<int>(&window - win32.windows.items));
    if (window.mirror_bitmap != 0) settle_bitmap(window.mirror_bitmap - 1);
}

void mark_window_drawn(Window* window) {
    window->surface_dirty = true;
    window->surface_same = false;
}

void mark_window_drawn_same(Window* window) {
    if (!window->surface_dirty) window->surface_same = true;
    window->surface_dirty = true;
}

void touch_bitmap(int slot) {
    static uint64_t last_version;
    win32.objects.items[slot].version = ++last_version;
}

void present_drawn_windows() {
    for (int slot = 0; slot < MaxWindows; ++slot) {
        if (!win32.windows.used[slot]) continue;
        Window& window = win32.windows.items[slot];
        if (!window.surface_dirty || !window.visible || window.surface.empty()) continue;
        const bool same = window.surface_same;
        window.surface_dirty = window.surface_same = false;
        if (same) {
            host_window_present_unchanged(window.host_window, window.surface.data(), window.client_width * 4,
                                          window.client_width, window.client_height, HostPixelsXrgb8888, 0);
        } else {
            host_window_present(window.host_window, window.surface.data(), window.client_width * 4, window.client_width,
                                window.client_height, HostPixelsXrgb8888, 0);
        }
    }
}

void release_dcs_of_window(HWND window) {
    for (int slot = 0; slot < MaxDcs; ++slot) {
        if (win32.dcs.used[slot] && win32.dcs.items[slot].kind != DcMemory && win32.dcs.items[slot].window == window) {
            win32.dcs.items[slot] = DeviceContext{};
            handle_release(win32.dcs, slot);
        }
    }
}

HDC new_paint_dc(HWND window) {
    const int slot = new_dc(DcPaint, window);
    return slot < 0 ? nullptr : dc_handle(slot);
}

void release_paint_dc(HWND window, HDC handle) {
    const int slot = dc_slot(handle);
    if (slot < 0 || win32.dcs.items[slot].kind != DcPaint || win32.dcs.items[slot].window != window) return;
    win32.dcs.items[slot] = DeviceContext{};
    handle_release(win32.dcs, slot);
}

void release_all_gdi() {
    for (int slot = 0; slot < MaxDcs; ++slot) {
        if (!win32.dcs.used[slot]) continue;
        win32.dcs.items[slot] = DeviceContext{};
        handle_release(win32.dcs, slot);
    }
    for (int slot = 0; slot < MaxGdiObjects; ++slot)
        if (win32.objects.used[slot]) free_object(slot);
    win32.stock_white_brush = 0;
    win32.stock_black_brush = 0;
    win32.loaded_pixels = 0;
    steps_reset();
}

HDC GetDC(HWND window) {
    if (window != nullptr && window_of(window) == nullptr) return nullptr;
    const int slot = new_dc(window == nullptr ? DcScreen : DcWindow, window);
    return slot < 0 ? nullptr : dc_handle(slot);
}

int ReleaseDC(HWND window, HDC handle) {
    const int slot = dc_slot(handle);
    if (slot < 0) return 0;
    const DeviceContext& dc = win32.dcs.items[slot];
    if ((dc.kind != DcWindow && dc.kind != DcScreen) || dc.window != window) return 0;
    win32.dcs.items[slot] = DeviceContext{};
    handle_release(win32.dcs, slot);
    return 1;
}

HDC CreateCompatibleDC(HDC reference) {
    if (reference != nullptr && dc_slot(reference) < 0) return nullptr;
    const int bitmap = new_bitmap(1, 1);
    if (bitmap < 0) return nullptr;
    const int slot = new_dc(DcMemory, nullptr);
    if (slot < 0) {
        free_object(bitmap);
        return nullptr;
    }
    win32.objects.items[bitmap].owned_by_dc = true;
    win32.objects.items[bitmap].selected_in = slot;
    win32.dcs.items[slot].bitmap = bitmap;
    win32.dcs.items[slot].default_bitmap = bitmap;
    return dc_handle(slot);
}

BOOL DeleteDC(HDC handle) {
    const int slot = dc_slot(handle);
    if (slot < 0 || win32.dcs.items[slot].kind != DcMemory) return FALSE;  // window contexts are released
    DeviceContext& dc = win32.dcs.items[slot];
    win32.objects.items[dc.bitmap].selected_in = -1;
    free_object(dc.default_bitmap);
    dc = DeviceContext{};
    handle_release(win32.dcs, slot);
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    if (dc_slot(dc) < 0 || width < 0 || height < 0) return nullptr;
    // A zero side gives a 1x1 bitmap, as on Windows.
    const int slot = new_bitmap(width == 0 || height == 0 ? 1 : width, width == 0 || height == 0 ? 1 : height);
    return slot < 0 ? nullptr : object_handle(slot);
}

HGDIOBJ SelectObject(HDC dc_handle_in, HGDIOBJ object) {
    const int dc_index = dc_slot(dc_handle_in);
    const int object_index = object_slot(object);
    if (dc_index < 0 || object_index < 0) return nullptr;
    DeviceContext& dc = win32.dcs.items[dc_index];
    GdiObject& chosen = win32.objects.items[object_index];
    if (chosen.kind == GdiBrush) {
        const int previous = dc.brush;
        dc.brush = object_index;
        return previous < 0 ? nullptr : object_handle(previous);
    }
    // Bitmaps go into memory contexts only, and into one context at a time.
    if (dc.kind != DcMemory) return nullptr;
    if (chosen.selected_in >= 0 && chosen.selected_in != dc_index) return nullptr;
    if (chosen.owned_by_dc && object_index != dc.default_bitmap) return nullptr;
    const int previous = dc.bitmap;
    win32.objects.items[previous].selected_in = -1;
    chosen.selected_in = dc_index;
    dc.bitmap = object_index;
    return object_handle(previous);
}

BOOL DeleteObject(HGDIOBJ object) {
    const int slot = object_slot(object);
    if (slot < 0) return FALSE;
    const GdiObject& item = win32.objects.items[slot];
    if (item.stock) return TRUE;  // stock objects stay
    if (item.owned_by_dc || item.selected_in >= 0) return FALSE;
    free_object(slot);
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    const int slot = stock_brush_slot(index);
    return slot < 0 ? nullptr : object_handle(slot);
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD raster_operation) {
    RasterOperation operation;
    if (!raster_operation_of(raster_operation, &operation)) return FALSE;
    DcView target;
    if (!dc_view(destination, &target)) return FALSE;
    const bool fill = operation == RasterWhite || operation == RasterBlack;
    DcView from{Surface{nullptr, 0, 0, 0}, nullptr, -1};
    if (!fill) {
        if (!dc_view(source, &from)) return FALSE;
        if (from.surface.pixels == nullptr) return TRUE;
    }
    if (target.surface.pixels == nullptr) return TRUE;
    bool replacing = false;
    if (fill) {
        const uint32_t colour = operation == RasterWhite ? RasterWhitePixel : 0;
        const BlitStep step{operation, x, y, width, height, -1, 0, 0, 0};
        if (step_waits(target, step, true, covers_whole(target.surface, x, y, width, height))) return TRUE;
        if (fill_whole_bitmap(target, x, y, width, height, colour)) return TRUE;
    } else {
        if (operation == RasterCopy && hand_over_to_window(target, from, x, y, width, height, source_x, source_y))
            return TRUE;
        // Where the source reaches, through its corner, is where the copy writes.
        replacing = operation == RasterCopy && covers_whole(target.surface, x, y, width, height) &&
                    covers_whole(target.surface, int64_t{x} - source_x, int64_t{y} - source_y, from.surface.width,
                                 from.surface.height);
        // A copy from another bitmap may wait; from a window or from itself it is drawn as it comes.
        const bool listed = from.bitmap >= 0 && from.bitmap != target.bitmap;
        const BlitStep step{
            operation, x,       y, width, height, from.bitmap, listed ? win32.objects.items[from.bitmap].version : 0,
            source_x,  source_y};
        if (step_waits(target, step, listed, replacing)) return TRUE;
        if (from.bitmap >= 0) settle_bitmap(from.bitmap);
    }
    prepare_target(target, replacing);
    raster_blit(target.surface, x, y, width, height, &from.surface, source_x, source_y, operation);
    if (target.window != nullptr) mark_window_drawn(target.window);
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD raster_operation) {
    if (raster_operation != WHITENESS && raster_operation != BLACKNESS) return FALSE;
    DcView target;
    if (!dc_view(dc, &target)) return FALSE;
    if (target.surface.pixels == nullptr) return TRUE;
    const uint32_t colour = raster_operation == WHITENESS ? RasterWhitePixel : 0;
    const BlitStep step{raster_operation == WHITENESS ? RasterWhite : RasterBlack, x, y, width, height, -1, 0, 0, 0};
    if (step_waits(target, step, true, covers_whole(target.surface, x, y, width, height))) return TRUE;
    if (fill_whole_bitmap(target, x, y, width, height, colour)) return TRUE;
    prepare_target(target, false);
    raster_fill(target.surface, x, y, width, height, colour);
    if (target.window != nullptr) mark_window_drawn(target.window);
    return TRUE;
}

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int cx, int cy, UINT load_flags) {
    // Only bitmap files: the programs carry no bitmap resources.
    if (type != IMAGE_BITMAP || (load_flags & LR_LOADFROMFILE) == 0 || name == nullptr) return nullptr;
    char path[4096];
    host_game_path(name, path, sizeof path);
    // The largest bitmap at 32 bits, and room for its headers.
    constexpr size_t MaxFileBytes = static_cast<size_t>(MaxBitmapPixels) * 4 + (1 << 20);
    std::vector<uint8_t> bytes;
    if (!read_bitmap_file(path, MaxFileBytes, &bytes)) return nullptr;

    HostBmp bmp;
    const size_t max_bytes = static_cast<size_t>(MaxBitmapPixels) * 4;
    if (host_bmp_read(bytes.data(), bytes.size(), MaxBitmapSide, max_bytes, &bmp, nullptr) != 0) return nullptr;
    // Natural size only; stretching on load is not offered.
    if ((cx != 0 && cx != bmp.w) || (cy != 0 && cy != bmp.h)) return nullptr;
    const int64_t pixels = static_cast<int64_t>(bmp.w) * bmp.h;
    if (win32.loaded_pixels + pixels > MaxLoadedPixels) return nullptr;
    const int slot = new_bitmap(bmp.w, bmp.h);
    if (slot < 0) return nullptr;
    GdiObject& bitmap = win32.objects.items[slot];
    bitmap.loaded = true;
    win32.loaded_pixels += pixels;
    if (host_bmp_decode(bytes.data(), bytes.size(), bmp, bitmap.pixels.data(), bmp.w, nullptr) != 0) {
        free_object(slot);
        return nullptr;
    }
    // Bitmaps hold 0x00RRGGBB: alpha plays no part in their copies.
    for (uint32_t& pixel : bitmap.pixels) pixel &= 0x00FFFFFFu;
    touch_bitmap(slot);
    return object_handle(slot);
}
