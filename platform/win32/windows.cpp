// Window classes and windows: creation and destruction, geometry over the host's frame, the
// single-instance search, icons and message boxes.
#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host.h"
#include "resources.h"
#include "win32_state.h"

namespace {

// A class's atom is FirstAtom plus its index in win32.classes, so the class at index 2 has the
// atom 0xC002.
constexpr ATOM FirstAtom = 0xC000;

// A name argument may carry a small integer in place of a pointer. This test must come before the
// name is read as a string. Null passes it too, so callers check for null themselves.
bool is_atom(LPCSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

// Accepts both forms of a class name: the atom RegisterClassExA returned, or a string, compared
// without regard to letter case. Gives -1 for null, an unknown name or an unused entry.
int class_index_of(LPCSTR name) {
    if (name == nullptr) return -1;
    if (is_atom(name)) {
        // 0xC003 gives index 3; an integer below FirstAtom gives a negative index, which the range
        // check turns away before the table is read.
        const int index = static_cast<int>(reinterpret_cast<uintptr_t>(name)) - FirstAtom;
        return index >= 0 && index < MaxClasses && win32.classes[index].used ? index : -1;
    }
    for (int index = 0; index < MaxClasses; ++index)
        if (win32.classes[index].used && strcasecmp(win32.classes[index].name, name) == 0) return index;
    return -1;
}

// Null becomes an empty name, and a name of MaxNameBytes or more is cut to fit with its NUL.
void copy_name(char* out, LPCSTR name) { std::snprintf(out, MaxNameBytes, "%s", name == nullptr ? "" : name); }

// One Shift-JIS byte can grow to three in UTF-8 (half-width katakana do), hence the name buffers
// of MaxNameBytes * 3 at the callers.
void to_utf8(LPCSTR sjis, char* out, size_t out_size) {
    if (sjis == nullptr) sjis = "";
    host_sjis_to_utf8(sjis, std::strlen(sjis), out, out_size);
}

struct Borders {
    int left, top, right, bottom;
};

// Asks the host at each use instead of keeping the widths in the Window. The zeros stand if the
// host writes nothing.
Borders borders_of(const Window& window) {
    Borders b{0, 0, 0, 0};
    host_window_borders(window.host_window, &b.left, &b.top, &b.right, &b.bottom);
    return b;
}

// What is left of an outer side once the frame's two borders are taken off, within 0 to MaxClientSide,
// whatever the caller asked for.
int client_side(int outer, int border_before, int border_after) {
    // The subtraction is done in 64 bits, so an extreme outer size cannot overflow. An outer 640
    // with borders of 4 and 4 leaves 632; an outer 5 would leave -3 and becomes 0.
    return static_cast<int>(std::clamp<int64_t>(int64_t{outer} - border_before - border_after, 0, MaxClientSide));
}

// The surface is detached first because assign may move its pixels to new memory. The old picture
// is lost: the new surface is all white, and marking the window for repainting is left to the
// caller.
void resize_client(Window& window, int width, int height) {
    detach_window_surface(window);
    window.client_width = width;
    window.client_height = height;
    window.surface.assign(static_cast<size_t>(width) * height, RasterWhitePixel);
    host_window_set_client_size(window.host_window, width, height);
}

HICON icon_handle(int slot) { return reinterpret_cast<HICON>(handle_of(win32.icons, HandleKindIcon, slot)); }

// Finds a lock that FindWindowA took for a window not yet created, or -1.
int claim_of(const char* key) {
    for (int index = 0; index < MaxInstanceClaims; ++index)
        if (win32.claims[index].used && std::strcmp(win32.claims[index].key, key) == 0) return index;
    return -1;
}

// The single-instance lock of a key for this process: the lock handle, HostInstanceHeld when another
// process holds it, or HostInstanceUnavailable when none can be taken, which is said on standard error
// (the program then runs unguarded rather than not at all).
int take_instance_lock(const char* key, LPCSTR title) {
    char reason[512];
    const int lock = host_instance_acquire(key, reason, sizeof reason);
    if (lock == HostInstanceUnavailable) {
        char title_utf8[MaxNameBytes * 3];
        to_utf8(title, title_utf8, sizeof title_utf8);
        std::fprintf(stderr, "%s: no single-instance lock can be taken, so a second copy is not kept out: %s\n",
                     title_utf8, reason);
    }
    return lock;
}

// The class's large icon is preferred and the small one is the fallback; with neither, the host
// window's icon is left alone.
void apply_class_icon(const Window& window) {
    const WindowClass& window_class = win32.classes[window.class_index];
    const Icon* icon = handle_lookup(win32.icons, HandleKindIcon, window_class.icon);
    if (icon == nullptr) icon = handle_lookup(win32.icons, HandleKindIcon, window_class.small_icon);
    if (icon != nullptr) host_window_set_icon(window.host_window, icon->argb.data(), icon->width, icon->height);
}

}  // namespace

Win32State win32{};

// Goes through host_init on each call, so a failed start is tried again the next time. The exit
// handler is registered once, after the first success.
bool ensure_host() {
    static bool shut_down_at_exit = false;
    if (host_init() != 0) return false;
    if (!shut_down_at_exit) {
        shut_down_at_exit = true;
        std::atexit(host_quit);
    }
    return true;
}

Window* window_of(HWND window) { return handle_lookup(win32.windows, HandleKindWindow, window); }

HWND window_handle(int slot) { return reinterpret_cast<HWND>(handle_of(win32.windows, HandleKindWindow, slot)); }

// 0 is the host's value for no window, so it is turned away before the search and cannot match a
// record whose host window is not set.
int window_slot_of_host(int host_window) {
    if (host_window == 0) return -1;
    for (int slot = 0; slot < MaxWindows; ++slot)
        if (win32.windows.used[slot] && win32.windows.items[slot].host_window == host_window) return slot;
    return -1;
}

// Calls the window procedure directly, past the message queue. The procedure may destroy the
// window, so callers must look the handle up again before they use a Window pointer or reference
// they held before the call.
LRESULT send_message(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = window_of(handle);
    if (window == nullptr) return 0;
    return window->procedure(handle, message, wParam, lParam);
}

// Tears a window down without telling its procedure. Timers, messages and drawing contexts are
// removed by handle, so this happens while the slot is still in use. The host window and the lock
// go before the record is reset, because the record holds their numbers.
void destroy_window_silently(int slot) {
    const HWND handle = window_handle(slot);
    Window& window = win32.windows.items[slot];
    remove_timers_of_window(handle);
    remove_messages_of_window(handle);
    release_dcs_of_window(handle);
    if (window.instance_lock >= 0) host_instance_release(window.instance_lock);
    detach_window_surface(window);
    host_window_destroy(window.host_window);
    window = Window{};
    handle_release(win32.windows, slot);
}

// Frees the locks that FindWindowA took and no window has taken over. A lock that CreateWindowExA
// took over belongs to its window and is released by destroy_window_silently.
void release_instance_claims() {
    for (InstanceClaim& claim : win32.claims) {
        if (claim.used && claim.lock >= 0) host_instance_release(claim.lock);
        claim = InstanceClaim{};
    }
}

// Class "Main" with title "Puzzle" gives "win32 window Main|Puzzle". Both the search and the
// creation build their key here, so a change to the format must stay common to both.
const char* instance_key(LPCSTR class_name, LPCSTR window_name, char* out, size_t out_size) {
    char class_utf8[MaxNameBytes * 3];
    char title_utf8[MaxNameBytes * 3];
    to_utf8(class_name, class_utf8, sizeof class_utf8);
    to_utf8(window_name, title_utf8, sizeof title_utf8);
    std::snprintf(out, out_size, "win32 window %s|%s", class_utf8, title_utf8);
    return out;
}

// Gives 0 when the class is refused or the table is full. A name that is too long is refused, not
// cut, so two long names cannot end up as the same class. The name is copied, so the caller's
// string need not outlive the call.
ATOM RegisterClassExA(const WNDCLASSEXA* window_class) {
    if (window_class == nullptr || window_class->cbSize != sizeof(WNDCLASSEXA) ||
        window_class->lpfnWndProc == nullptr || window_class->lpszClassName == nullptr ||
        is_atom(window_class->lpszClassName) || window_class->lpszClassName[0] == '\0' ||
        std::strlen(window_class->lpszClassName) >= MaxNameBytes)
        return 0;
    // The comparison ignores letter case, so "Main" and "MAIN" cannot both be registered.
    if (class_index_of(window_class->lpszClassName) >= 0) return 0;  // already registered
    for (int index = 0; index < MaxClasses; ++index) {
        WindowClass& entry = win32.classes[index];
        if (entry.used) continue;
        entry.used = true;
        copy_name(entry.name, window_class->lpszClassName);
        entry.style = window_class->style;
        entry.procedure = window_class->lpfnWndProc;
        entry.background = window_class->hbrBackground;
        entry.icon = window_class->hIcon;
        entry.small_icon = window_class->hIconSm;
        return static_cast<ATOM>(FirstAtom + index);
    }
    return 0;
}

// Works in a fixed order: slot, host window, client surface, icon, instance lock, WM_CREATE, and
// showing last. If the host window cannot be made, the slot is given back by hand; from WM_CREATE
// on, a failure goes through DestroyWindow, which releases everything taken so far.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    const int class_index = class_index_of(class_name);
    // The class and parent are checked first, so a call with bad arguments does not start the
    // host.
    if (class_index < 0 || (parent != nullptr && window_of(parent) == nullptr) || !ensure_host()) return nullptr;
    const int slot = handle_allocate(win32.windows);
    if (slot < 0) return nullptr;
    Window& window = win32.windows.items[slot];
    window.class_index = class_index;
    window.procedure = win32.classes[class_index].procedure;
    // Visibility is kept in window.visible, not in the stored style. The caller's own style still
    // has the bit and decides below whether the window is shown.
    window.style = style & ~WS_VISIBLE;
    copy_name(window.title, window_name);

    // CW_USEDEFAULT in x replaces y as well, and in width replaces height as well, whatever the
    // second value was. The default 640 by 480 is an outer size, frame included.
    if (x == CW_USEDEFAULT) x = y = HostPositionCentred;
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    char title_utf8[MaxNameBytes * 3];
    to_utf8(window.title, title_utf8, sizeof title_utf8);
    // The outer size asked for, less the frame the window manager adds, is the client area.
    window.host_window =
        host_window_create(title_utf8, x, y, std::clamp(width, 1, MaxClientSide), std::clamp(height, 1, MaxClientSide));
    if (window.host_window == 0) {
        window = Window{};
        handle_release(win32.windows, slot);
        return nullptr;
    }
    // The borders can be asked for only once the host window exists, so it is created at the outer
    // size and then shrunk. With side borders of 4 and 4, a width of 640 becomes a client width of
    // 632.
    const Borders b = borders_of(window);
    resize_client(window, client_side(width, b.left, b.right), client_side(height, b.top, b.bottom));
    apply_class_icon(window);
    char key[MaxInstanceKeyBytes];
    // Uses the registered class's name, because class_name may be an atom and not a string.
    instance_key(win32.classes[class_index].name, window.title, key, sizeof key);
    const int claim = claim_of(key);
    // A preceding FindWindowA already holds this lock. It moves to the window and the claim is
    // emptied, so the lock has one owner and is released once.
    if (claim >= 0) {
        window.instance_lock = win32.claims[claim].lock;
        win32.claims[claim] = InstanceClaim{};
    } else {
        // The window is made whatever the result: a copy already running does not stop the
        // creation. Keeping a second copy out is up to the program, through FindWindowA.
        window.instance_lock = take_instance_lock(key, window.title);
    }

    const HWND handle = window_handle(slot);
    // The fields are filled by position, and the structure has height before width and y before x.
    // The values are those left after the defaults were replaced.
    CREATESTRUCTA create{param,       instance,   menu,    parent, height, width, y, x, static_cast<LONG>(style),
                         window_name, class_name, ex_style};
    // A procedure that answers -1 refuses the window, which then still gets WM_DESTROY. The window
    // reference must not be used from here on, as the procedure may have freed the slot.
    if (send_message(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (window_of(handle) == nullptr) return nullptr;  // destroyed during WM_CREATE
    if ((style & WS_VISIBLE) != 0) ShowWindow(handle, SW_SHOW);
    return handle;
}

// Returns whether the window was visible before the call, not whether the call worked. Any command
// other than SW_HIDE shows the window.
BOOL ShowWindow(HWND handle, int show_command) {
    Window* window = window_of(handle);
    if (window == nullptr) return FALSE;
    const BOOL was_visible = window->visible ? TRUE : FALSE;
    if (show_command == SW_HIDE) {
        if (window->visible) host_window_hide(window->host_window);
        window->visible = false;
        // A hidden window has nothing to paint, so a pending repaint is dropped; showing it again
        // asks for a full one.
        window->invalid = false;
        return was_visible;
    }
    // Showing a window that is already visible changes nothing and causes no extra repaint.
    if (!window->visible) {
        host_window_show(window->host_window);
        window->visible = true;
        // Uncovered: the whole client area needs painting, background first.
        window->invalid = true;
        window->erase_pending = true;
    }
    return was_visible;
}

// Sends WM_PAINT at once instead of leaving it to the message loop, and only if the window is
// visible and has something to repaint. The invalid flag is not cleared here.
BOOL UpdateWindow(HWND handle) {
    Window* window = window_of(handle);
    if (window == nullptr) return FALSE;
    if (window->visible && window->invalid) send_message(handle, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL DestroyWindow(HWND handle) {
    const int slot = handle_slot(win32.windows, HandleKindWindow, handle);
    if (slot < 0) return FALSE;
    Window& window = win32.windows.items[slot];
    // A procedure that calls DestroyWindow again while handling WM_DESTROY ends here, so the
    // message is sent once and the slot is torn down once.
    if (window.destroying) return TRUE;
    window.destroying = true;
    if (window.visible) host_window_hide(window.host_window);
    window.visible = false;
    // The handle is still valid during WM_DESTROY, so the procedure can use it for its own
    // cleanup; the record goes afterwards.
    send_message(handle, WM_DESTROY, 0, 0);
    destroy_window_silently(slot);
    return TRUE;
}

// Looks through this process's windows first, then for another process by its instance lock. A
// null class or title matches any window here, but the lock needs both names. An unregistered
// class gives index -1, which fits no window of this process, and the search goes on to the lock.
HWND FindWindowA(LPCSTR class_name, LPCSTR window_name) {
    const int class_index = class_name == nullptr ? -1 : class_index_of(class_name);
    for (int slot = 0; slot < MaxWindows; ++slot) {
        if (!win32.windows.used[slot]) continue;
        const Window& window = win32.windows.items[slot];
        if (window.destroying) continue;
        if (class_name != nullptr && window.class_index != class_index) continue;
        if (window_name != nullptr && std::strcmp(window.title, window_name) != 0) continue;
        return window_handle(slot);
    }
    // Another program's window is known by the lock it holds. Finding none takes the lock at once, in the
    // same step, so that of two copies started together exactly one finds no window.
    if (class_name == nullptr || window_name == nullptr || is_atom(class_name)) return nullptr;
    char key[MaxInstanceKeyBytes];
    instance_key(class_name, window_name, key, sizeof key);
    // A repeated search before the window is created gives null again without taking the lock a
    // second time.
    if (claim_of(key) >= 0) return nullptr;  // claimed by this process, no window made yet
    const int lock = take_instance_lock(key, window_name);
    // This handle says only that such a window exists. Its kind differs from HandleKindWindow,
    // under which the functions here look windows up.
    if (lock == HostInstanceHeld) return reinterpret_cast<HWND>(handle_value(HandleKindForeignWindow, 0, 1));
    // The result is kept even when no lock could be taken, so CreateWindowExA picks it up and does
    // not try and report the failure again.
    for (InstanceClaim& claim : win32.claims) {
        if (claim.used) continue;
        claim.used = true;
        claim.lock = lock;
        std::snprintf(claim.key, sizeof claim.key, "%s", key);
        return nullptr;
    }
    // No room to keep the claim: let it go, and CreateWindowExA takes the lock as it would without one.
    host_instance_release(lock);
    return nullptr;
}

// Starts the host if need be, so a program can ask for the screen size before it makes a window.
// Gives 0 when the host cannot start or for any other index.
int GetSystemMetrics(int index) {
    int width = 0;
    int height = 0;
    if (ensure_host()) host_desktop_size(&width, &height);
    if (index == SM_CXSCREEN) return width;
    if (index == SM_CYSCREEN) return height;
    return 0;
}

// Rebuilds the outer rectangle from the host's position, the client size and the borders. At x
// 100, with side borders of 4 and 4 and a client width of 632, the right edge is 740.
BOOL GetWindowRect(HWND handle, RECT* rect) {
    const Window* window = window_of(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    int x = 0;
    int y = 0;
    host_window_position(window->host_window, &x, &y);
    const Borders b = borders_of(*window);
    *rect = RECT{x, y, x + b.left + window->client_width + b.right, y + b.top + window->client_height + b.bottom};
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    const Window* window = window_of(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    *rect = RECT{0, 0, window->client_width, window->client_height};
    return TRUE;
}

// The window to insert after is ignored. The size given is the outer one, as in CreateWindowExA,
// and the frame is taken off it.
BOOL SetWindowPos(HWND handle, HWND, int x, int y, int cx, int cy, UINT flags) {
    Window* window = window_of(handle);
    if (window == nullptr) return FALSE;
    if ((flags & SWP_NOMOVE) == 0) host_window_move(window->host_window, x, y);
    if ((flags & SWP_NOSIZE) == 0) {
        const Borders b = borders_of(*window);
        const int client_width = client_side(cx, b.left, b.right);
        const int client_height = client_side(cy, b.top, b.bottom);
        // An unchanged size must skip this block, since resize_client would wipe the picture to
        // white.
        if (client_width != window->client_width || client_height != window->client_height) {
            resize_client(*window, client_width, client_height);
            if (window->visible) {
                window->invalid = true;
                window->erase_pending = true;
            }
            // The width goes in the low 16 bits and the height in the high 16: 640 by 480 gives
            // 0x01E00280.
            const LPARAM size = static_cast<LPARAM>((static_cast<uint32_t>(client_height) << 16) |
                                                    (static_cast<uint32_t>(client_width) & 0xFFFF));
            // Sent last, when the new size and surface are in place. The procedure may destroy the
            // window, so the pointer is not used after it.
            send_message(handle, WM_SIZE, 0, size);
        }
    }
    return TRUE;
}

// Finds the resource by id or name and decodes it on first use. Null means it was not found, could
// not be decoded, or the icon table is full.
HICON LoadIconA(HINSTANCE, LPCSTR icon_name) {
    if (icon_name == nullptr) return nullptr;
    const ProgramResource* resource =
        is_atom(icon_name) ? find_resource_by_id(static_cast<int>(reinterpret_cast<uintptr_t>(icon_name)))
                           : find_resource_by_name(icon_name);
    if (resource == nullptr) return nullptr;
    // One handle per resource, however often it is asked for.
    for (int slot = 0; slot < MaxIcons; ++slot)
        if (win32.icons.used[slot] && win32.icons.items[slot].resource == resource) return icon_handle(slot);
    HostImage image{};
    if (host_image_decode(resource->bytes, resource->size, 256, 256 * 256 * 4, &image) != 0) return nullptr;
    // A slot is taken only after the picture has decoded, so a bad picture uses none up. The
    // decoded image is owned here until it is freed, on the failure path as well as after the
    // copy.
    const int slot = handle_allocate(win32.icons);
    if (slot < 0) {
        host_image_free(&image);
        return nullptr;
    }
    Icon& icon = win32.icons.items[slot];
    icon.resource = resource;
    icon.width = image.w;
    icon.height = image.h;
    icon.argb.assign(image.pixels, image.pixels + static_cast<size_t>(image.w) * image.h);
    host_image_free(&image);
    return icon_handle(slot);
}

// Of type, only the icon bits are read, and the result is IDOK in every case. Null text shows as
// an empty message.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    char text_utf8[4096];
    char caption_utf8[1024];
    to_utf8(text, text_utf8, sizeof text_utf8);
    to_utf8(caption == nullptr ? "Error" : caption, caption_utf8, sizeof caption_utf8);
    int icon = HostIconNone;
    // The mask keeps the icon bits alone, so button flags in the low four bits do not disturb the
    // match.
    switch (type & 0xF0) {
        case MB_ICONERROR:
            icon = HostIconError;
            break;
        case MB_ICONWARNING:
            icon = HostIconWarning;
            break;
        case MB_ICONINFORMATION:
            icon = HostIconInformation;
            break;
        default:
            break;
    }
    const Window* window = window_of(owner);
    ensure_host();  // without a display the host prints the box instead
    // Done before the box opens, because this function cannot present anything while the host's
    // box blocks it.
    present_drawn_windows();
    // The host's box blocks until dismissed, so the owner's timer messages wait meanwhile and resume
    // with a single tick afterwards.
    host_message_box(window == nullptr ? 0 : window->host_window, caption_utf8, text_utf8, icon);
    return IDOK;
}
