// Start-up, shut-down, window messages and the keyboard.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit_internal.h"
#include "kit_picture.h"
#include "resources.h"

// Runs the kit's life cycle around one shared state, kit. Start-up takes the single-instance lock,
// opens the window and resets the screens; shut-down gives these back, after which the kit can be
// started again. While it runs, kit_process_messages passes host events to kit_handle_event, which
// updates the key table and the focused, minimised and closed flags, and kit_get_all_key_states
// copies that table out. An icon must be chosen before kit_init, which applies it once; the title
// can still change later, but the lock stays under the earlier one.
KitState kit = {1, 0, {}, {}, 0, 0, 0, -1, 0, 1, 0, {}, KitDrawTargetFront, 255, 255, 255, 0};
const KitObserver* kit_observer;

namespace {

constexpr int FailedWaitStepMs = 100;

const char* title_sjis() { return kit.title_set ? kit.title : program_invocation_short_name; }

// Every failure is logged and then ignored, so a bad icon never stops kit_init.
void set_icon() {
    if (kit.icon_id == 0) return;
    const ProgramResource* resource = find_resource_by_id(kit.icon_id);
    if (resource == nullptr) {
        kit_log("icon %d: no such resource, the window keeps the default icon", kit.icon_id);
        return;
    }
    HostImage image{};
    if (host_image_decode(resource->bytes, resource->size, 1024, size_t{16} * 1024 * 1024, &image) != 0) {
        kit_log("icon %d: the picture cannot be decoded", kit.icon_id);
        return;
    }
    host_window_set_icon(kit.window, image.pixels, image.w, image.h);
    host_image_free(&image);
}

void release_keys() { std::memset(kit.keys, 0, sizeof kit.keys); }

// Both conditions count: a window restored without the focus still leaves the game paused.
bool active() { return kit.focused && !kit.minimised; }

}  // namespace

// The lock of "a window of this class and title exists": before kit_init the class is the title.
int kit_instance_key(char* out, size_t out_size) {
    // A one-byte half-width katakana becomes three bytes in UTF-8, hence three times the title's
    // size.
    char title_utf8[sizeof kit.title * 3];
    kit_log_text(title_sjis(), title_utf8, sizeof title_utf8);
    int length = std::snprintf(out, out_size, "kit:%s:%s", title_utf8, title_utf8);
    // snprintf returns the length the whole key needs, without its NUL, so a length equal to
    // out_size already means it was cut.
    return length >= 0 && static_cast<size_t>(length) < out_size ? 0 : -1;
}

int ChangeWindowMode(int windowed) {
    // Full screen is not offered: the 640x480 screen is always the window's client area.
    kit.windowed = windowed;
    return 0;
}

int kit_set_window_icon_id(int icon_id) {
    // Zero passes and means no icon: set_icon then returns at once.
    if (icon_id < 0 || icon_id > 0xffff) {
        kit_log("icon id %d is not a resource id", icon_id);
        return -1;
    }
    kit.icon_id = icon_id;
    return 0;
}

int kit_set_window_title(const char* title) {
    if (title == nullptr) {
        kit_log("window title missing");
        return -1;
    }
    size_t length = std::strlen(title);
    // The NUL needs a place too, so a title exactly as long as the buffer is refused, and the
    // previous title stays.
    if (length >= sizeof kit.title) {
        kit_log("window title longer than %zu bytes", sizeof kit.title - 1);
        return -1;
    }
    std::memcpy(kit.title, title, length + 1);
    kit.title_set = 1;
    if (kit.initialised) {
        char utf8[sizeof kit.title * 3];
        host_window_set_title(kit.window, kit_log_text(kit.title, utf8, sizeof utf8));
    }
    return 0;
}

int kit_init() {
    if (kit.initialised) {
        kit_log("kit_init: already started");
        return -1;
    }
    // The log is written anew only once this copy is known to run: until then its lines wait.
    char title_utf8[sizeof kit.title * 3];
    kit_log_text(title_sjis(), title_utf8, sizeof title_utf8);
    kit_log("start: \"%s\"", title_utf8);
    if (host_init() != 0) {
        kit_log("no display can be opened: %s", host_last_error());
        // The lock has not been tried yet, so another copy may be running; appending keeps what
        // its log holds.
        kit_log_open(KitLogAppend);
        kit_log_close();
        return -1;
    }
    kit_log("video driver: %s", host_video_driver());

    std::snprintf(kit.class_name, sizeof kit.class_name, "%s", title_sjis());
    // Two titles, the five characters of "kit:" and ":", and one NUL fit in this size, so the key
    // is never cut and the result needs no check.
    char key[sizeof title_utf8 * 2 + 8];
    kit_instance_key(key, sizeof key);
    char lock_problem[512];
    kit.instance_lock = host_instance_acquire(key, lock_problem, sizeof lock_problem);
    if (kit.instance_lock == HostInstanceHeld) {
        kit_log("a window of the class \"%s\" already exists: another copy is running", title_utf8);
        host_quit();
        kit_log_open(KitLogAppend);  // the running copy's log stays whole
        kit_log_close();
        return -1;
    }
    if (kit.instance_lock == HostInstanceUnavailable) {
        // Better a second copy than no game at all.
        kit_log("no single-instance lock can be taken, so a second copy is not kept out: %s", lock_problem);
    }
    kit_log_open(KitLogNew);
    kit.window =
        host_window_create(title_utf8, HostPositionCentred, HostPositionCentred, KitScreenWidth, KitScreenHeight);
    // Undoes the steps so far, newest first; initialised is still 0, so kit_init may be called
    // again.
    if (kit.window == 0) {
        kit_log("the window cannot be created: %s", host_last_error());
        host_instance_release(kit.instance_lock);
        kit.instance_lock = -1;
        host_quit();
        kit_log_close();
        return -1;
    }
    set_icon();
    // Must come before the first present, or a restart would show the pixels of the previous run.
    kit_screens_reset();
    kit.bright_r = kit.bright_g = kit.bright_b = 255;
    release_keys();
    kit.closed = 0;
    kit.focused = 1;
    kit.minimised = 0;
    kit.frames_presented = 0;
    kit.initialised = 1;
    host_window_show(kit.window);
    // Goes straight to the host, not through kit_present_frame, so the frame count stays 0 and no
    // observer is told.
    host_window_present(kit.window, kit_front_buffer, KitScreenWidth * 2, KitScreenWidth, KitScreenHeight,
                        HostPixelsRgb565, 0);
    kit_log("screen: %dx%d, 16-bit colour, %s", KitScreenWidth, KitScreenHeight,
            kit.windowed ? "windowed" : "windowed (full screen is not offered)");
    return 0;
}

int kit_shutdown() {
    if (!kit.initialised) return -1;
    // The kit's own resources go first, while the host still runs: kit_text_shutdown, for one,
    // closes the host's font. Title and icon id are kept for the next start.
    kit_free_all_pictures();
    kit_text_shutdown();
    kit_archive_cache_close();
    host_window_destroy(kit.window);
    host_instance_release(kit.instance_lock);
    host_quit();
    kit.window = 0;
    kit.instance_lock = -1;
    kit.initialised = 0;
    kit.draw_target = KitDrawTargetFront;
    release_keys();
    kit_log("shut-down");
    kit_log_close();
    return 0;
}

void kit_handle_event(const HostEvent& event) {
    // Events with window 0 belong to no particular window and are let through.
    if (event.window != 0 && event.window != kit.window) return;
    switch (event.type) {
        case HostEventKeyDown:
            // The range check keeps the index inside the 256-entry table. Presses are dropped
            // while inactive, but releases below are always taken, so no key sticks.
            if (event.dik_code > 0 && event.dik_code < 256 && active()) kit.keys[event.dik_code] = 1;
            break;
        case HostEventKeyUp:
            if (event.dik_code > 0 && event.dik_code < 256) kit.keys[event.dik_code] = 0;
            break;
        case HostEventFocusLost:
            kit.focused = 0;
            release_keys();  // the key-up events go to whichever window has the focus now
            break;
        case HostEventFocusGained:
            kit.focused = 1;
            break;
        case HostEventMinimised:
            kit.minimised = 1;
            release_keys();
            break;
        case HostEventRestored:
            kit.minimised = 0;
            break;
        // Stays set until the next kit_init, so each later kit_process_messages also returns -1.
        case HostEventCloseRequested:
            kit.closed = 1;
            break;
        case HostEventExposed:
            // kit_screen_shown picks whichever buffer holds the shown frame, so a repaint needs no
            // copy and does not count as a frame.
            host_window_present(kit.window, kit_screen_shown(), KitScreenWidth * 2, KitScreenWidth, KitScreenHeight,
                                HostPixelsRgb565, 0);
            break;
        default:
            break;
    }
}

int kit_process_messages() {
    if (!kit.initialised) return -1;
    HostEvent event;
    while (host_poll_event(&event)) kit_handle_event(event);
    // Inactive: the game pauses here until the window is back or closed, asleep until an event comes.
    bool wait_failed = false;
    // A close request ends the wait even if the focus never returns.
    while (!kit.closed && !active()) {
        if (!wait_failed) {
            if (host_wait_event(&event, -1)) {
                kit_handle_event(event);
                continue;
            }
            // The host cannot wait: look again now and then rather than spin.
            kit_log("messages: waiting for an event failed (%s); looking every %d ms", host_last_error(),
                    FailedWaitStepMs);
            // Holds for the rest of this call, so a long pause logs the failure once rather than
            // every 100 ms.
            wait_failed = true;
        }
        // A timeout is no error: the loop just tests the flags again.
        if (host_wait_event(&event, FailedWaitStepMs)) kit_handle_event(event);
    }
    return kit.closed ? -1 : 0;
}

int kit_get_all_key_states(char* states256) {
    if (states256 == nullptr) return -1;
    if (!kit.initialised) {
        // Cleared even on failure, so a caller that ignores the -1 sees no key down.
        std::memset(states256, 0, 256);
        return -1;
    }
    std::memcpy(states256, kit.keys, 256);
    return 0;
}
