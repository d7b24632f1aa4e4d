// The headless host: everything of host.h without a display, driven and read by tests through
// host_headless.h.
#include "host_headless.h"

#include "host_pixels.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Slots in the fixed window table; with all 16 in use host_window_create fails with "too many
// windows".
constexpr int max_windows = 16;
// Events the ring holds at once; a push into a full ring drops the new event and keeps the older
// ones.
constexpr int queue_capacity = 1024;
constexpr int max_locks = 16;

// One slot of the window table. Destroying a window assigns a fresh FakeWindow, which frees the
// slot and forgets its frame and counts together.
struct FakeWindow {
    int id = 0;  // 0: slot free
    bool visible = false;
    std::string title;
    bool has_icon = false;
    int x = 0;
    int y = 0;
    int client_w = 0;
    int client_h = 0;
    // Pixels of the last present, rows packed without padding. Their size is frame_w x frame_h,
    // which may differ from the client size, as a present does not have to match the window.
    std::vector<uint32_t> frame;
    int frame_w = 0;
    int frame_h = 0;
    // Counts both kinds of present; unchanged_presents below counts the part of them that repeated
    // the last frame.
    int frames_presented = 0;
    int vblank_waits = 0;
    int unchanged_presents = 0;
};

// Holds its own copies of the texts, so a test can read them after the program has released its
// strings.
struct MessageBoxShown {
    std::string caption;
    std::string text;
    int icon;
    int owner;
};

// Everything the host remembers. The initial values here are what headless_reset restores, so a
// new field needs an initial value that suits a fresh process.
struct HeadlessState {
    bool display_available = true;
    bool initialised = false;
    FakeWindow windows[max_windows];
    // Grows with each window made and is not set back by host_quit, so the id of a destroyed
    // window finds nothing until headless_reset starts again at 1.
    int next_window_id = 1;
    HostEvent queue[queue_capacity];
    // Index of the oldest event; with queue_count it describes the ring, so no separate tail index
    // is kept.
    int queue_head = 0;
    int queue_count = 0;
    uint64_t clock_ms = 0;
    HeadlessHook idle_hook = nullptr;
    void* idle_context = nullptr;
    HeadlessHook message_box_hook = nullptr;
    void* message_box_context = nullptr;
    int border_left = 4;
    int border_top = 30;
    int border_right = 4;
    int border_bottom = 4;
    int desktop_w = 1920;
    int desktop_h = 1080;
    std::vector<MessageBoxShown> message_boxes;
    // Index i here and in locks_held describe the same lock, and i is the handle given to the
    // program.
    bool lock_slot_used[max_locks] = {};
    std::string locks_held[max_locks];
    // Keys the test claims for another process, kept apart from locks_held so that releasing a
    // handle does not touch them.
    std::vector<std::string> held_elsewhere;
    bool instance_unavailable = false;
    std::string instance_reason;
    std::string last_error;
};

// The single state is built on first use. A reset assigns into the same object, so a reference to
// it taken earlier stays valid, though pointers into its strings and frames do not.
HeadlessState& state() {
    static HeadlessState the_state;
    return the_state;
}

FakeWindow* find_window(int id) {
    // Free slots carry id 0, so without this check a lookup of window 0 would return an unused
    // slot as if it were open.
    if (id <= 0) return nullptr;
    for (FakeWindow& window : state().windows) {
        if (window.id == id) return &window;
    }
    return nullptr;
}

// Takes the oldest event off the ring, false when there is none. With a null event it is still
// removed, just not copied out.
bool pop_event(HostEvent* event) {
    HeadlessState& s = state();
    if (s.queue_count == 0) return false;
    if (event != nullptr) *event = s.queue[s.queue_head];
    // The head wraps from 1023 to 0, so the storage is reused without moving events.
    s.queue_head = (s.queue_head + 1) % queue_capacity;
    --s.queue_count;
    return true;
}

bool is_held_elsewhere(const char* key) {
    for (const std::string& held : state().held_elsewhere) {
        if (held == key) return true;
    }
    return false;
}
}  // namespace

// ---- test controls -----------------------------------------------------------------------------------
void headless_reset() { state() = HeadlessState{}; }

void headless_set_display_available(int available) { state().display_available = available != 0; }

void headless_push_event(const HostEvent& event) {
    HeadlessState& s = state();
    if (s.queue_count == queue_capacity) {
        std::fprintf(stderr, "headless host: event queue full, event dropped\n");
        return;
    }
    // The free place lies queue_count after the head, round the end if need be: with head 1020 and
    // 10 events waiting, (1020 + 10) % 1024 puts the new one at index 6.
    s.queue[(s.queue_head + s.queue_count) % queue_capacity] = event;
    ++s.queue_count;
}

void headless_push_key(int window, int dik_code, int virtual_key, int down, int repeat) {
    HostEvent event{};
    event.type = down ? HostEventKeyDown : HostEventKeyUp;
    event.window = window;
    event.dik_code = dik_code;
    event.virtual_key = virtual_key;
    // A key release is never marked as a repeat, whatever the caller passes.
    event.repeat = down ? repeat : 0;
    headless_push_event(event);
}

void headless_advance_clock(uint64_t ms) { state().clock_ms += ms; }

void headless_set_idle_hook(HeadlessHook hook, void* context) {
    state().idle_hook = hook;
    state().idle_context = context;
}

void headless_set_message_box_hook(HeadlessHook hook, void* context) {
    state().message_box_hook = hook;
    state().message_box_context = context;
}

// The pointer leads into the window's own buffer: a later full present overwrites or reallocates
// it, and destroying the window or resetting the host ends its life. Without a frame the sizes are
// set to 0.
const uint32_t* headless_frame(int window, int* w, int* h) {
    const FakeWindow* found = find_window(window);
    const bool has_frame = found != nullptr && found->frames_presented > 0;
    if (w != nullptr) *w = has_frame ? found->frame_w : 0;
    if (h != nullptr) *h = has_frame ? found->frame_h : 0;
    return has_frame ? found->frame.data() : nullptr;
}

int headless_frames_presented(int window) {
    const FakeWindow* found = find_window(window);
    return found != nullptr ? found->frames_presented : 0;
}

int headless_vblank_waits(int window) {
    const FakeWindow* found = find_window(window);
    return found != nullptr ? found->vblank_waits : 0;
}

int headless_unchanged_presents(int window) {
    const FakeWindow* found = find_window(window);
    return found != nullptr ? found->unchanged_presents : 0;
}

int headless_window_count() {
    int count = 0;
    for (const FakeWindow& window : state().windows) count += window.id != 0 ? 1 : 0;
    return count;
}

int headless_window_visible(int window) {
    const FakeWindow* found = find_window(window);
    return found != nullptr && found->visible ? 1 : 0;
}

// The text belongs to the window and lasts until its title changes or the window is destroyed.
// Null tells an unknown window from one with an empty title.
const char* headless_window_title(int window) {
    const FakeWindow* found = find_window(window);
    return found != nullptr ? found->title.c_str() : nullptr;
}

int headless_window_has_icon(int window) {
    const FakeWindow* found = find_window(window);
    return found != nullptr && found->has_icon ? 1 : 0;
}

// Takes effect in the next host_window_create and host_window_borders; windows already placed are
// not moved.
void headless_set_borders(int left, int top, int right, int bottom) {
    HeadlessState& s = state();
    s.border_left = left;
    s.border_top = top;
    s.border_right = right;
    s.border_bottom = bottom;
}

void headless_set_desktop_size(int w, int h) {
    state().desktop_w = w;
    state().desktop_h = h;
}

int headless_message_box_count() { return static_cast<int>(state().message_boxes.size()); }

// Null for an index out of range. The pointer should be used before another box is shown, since
// the growing list may move its strings.
const char* headless_message_box_caption(int index) {
    if (index < 0 || index >= headless_message_box_count()) return nullptr;
    return state().message_boxes[static_cast<size_t>(index)].caption.c_str();
}

const char* headless_message_box_text(int index) {
    if (index < 0 || index >= headless_message_box_count()) return nullptr;
    return state().message_boxes[static_cast<size_t>(index)].text.c_str();
}

// Gives 0 for an index out of range, so check the index against headless_message_box_count where 0
// could also be a recorded value.
int headless_message_box_icon(int index) {
    if (index < 0 || index >= headless_message_box_count()) return 0;
    return state().message_boxes[static_cast<size_t>(index)].icon;
}

int headless_message_box_owner(int index) {
    if (index < 0 || index >= headless_message_box_count()) return 0;
    return state().message_boxes[static_cast<size_t>(index)].owner;
}

// Keeps each key at most once, so a single call with held 0 is enough to free it however often it
// was set.
void headless_set_held_elsewhere(const char* key_utf8, int held) {
    if (key_utf8 == nullptr) return;
    std::vector<std::string>& keys = state().held_elsewhere;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key_utf8) {
            // Erasing shifts the later keys down, which is why the search ends here instead of
            // going on with i.
            if (!held) keys.erase(keys.begin() + static_cast<long>(i));
            return;
        }
    }
    if (held) keys.emplace_back(key_utf8);
}

// An empty reason still makes locks unavailable; only null lifts the state.
void headless_set_instance_unavailable(const char* reason) {
    state().instance_unavailable = reason != nullptr;
    state().instance_reason = reason != nullptr ? reason : "";
}

// ---- host.h ------------------------------------------------------------------------------------------
int host_init() {
    HeadlessState& s = state();
    if (!s.display_available) {
        s.last_error = "no display available";
        return -1;
    }
    s.initialised = true;
    return 0;
}

// Closes every window but leaves the queue, clock, message boxes, hooks and locks alone, so a test
// can still read them after the program has stopped.
void host_quit() {
    HeadlessState& s = state();
    for (FakeWindow& window : s.windows) window = FakeWindow{};
    s.initialised = false;
}

// Holds the text of the latest failure that recorded one; a later success does not clear it.
const char* host_last_error() { return state().last_error.c_str(); }

const char* host_video_driver() { return "headless"; }

// Takes the first free slot and returns a new id, or 0 on failure, which no window ever has. The
// window stays hidden until host_window_show.
int host_window_create(const char* title_utf8, int x, int y, int client_w, int client_h) {
    HeadlessState& s = state();
    if (!host_side_allowed(client_w) || !host_side_allowed(client_h)) {
        s.last_error = "window size out of range";
        return 0;
    }
    for (FakeWindow& window : s.windows) {
        if (window.id != 0) continue;
        // Clears the slot before the id is set, so that nothing of an earlier window can show
        // through.
        window = FakeWindow{};
        window.id = s.next_window_id++;
        window.title = title_utf8 != nullptr ? title_utf8 : "";
        window.client_w = client_w;
        window.client_h = client_h;
        // Centring goes by the outer size. With the default borders a 640x480 client is 648x514
        // outside, which on a 1920x1080 desktop puts the corner at (636, 283).
        const int outer_w = client_w + s.border_left + s.border_right;
        const int outer_h = client_h + s.border_top + s.border_bottom;
        window.x = x == HostPositionCentred ? (s.desktop_w - outer_w) / 2 : x;
        window.y = y == HostPositionCentred ? (s.desktop_h - outer_h) / 2 : y;
        return window.id;
    }
    s.last_error = "too many windows";
    return 0;
}

void host_window_destroy(int window) {
    FakeWindow* found = find_window(window);
    if (found != nullptr) *found = FakeWindow{};
}

void host_window_show(int window) {
    if (FakeWindow* found = find_window(window)) found->visible = true;
}

void host_window_hide(int window) {
    if (FakeWindow* found = find_window(window)) found->visible = false;
}

void host_window_set_title(int window, const char* title_utf8) {
    if (FakeWindow* found = find_window(window)) found->title = title_utf8 != nullptr ? title_utf8 : "";
}

// Records only whether a usable picture was given, not its pixels; a null or empty one takes the
// icon away.
void host_window_set_icon(int window, const uint32_t* argb, int w, int h) {
    if (FakeWindow* found = find_window(window)) found->has_icon = argb != nullptr && w > 0 && h > 0;
}

void host_window_move(int window, int x, int y) {
    if (FakeWindow* found = find_window(window)) {
        found->x = x;
        found->y = y;
    }
}

void host_window_position(int window, int* x, int* y) {
    const FakeWindow* found = find_window(window);
    if (x != nullptr) *x = found != nullptr ? found->x : 0;
    if (y != nullptr) *y = found != nullptr ? found->y : 0;
}

// A size that is not allowed leaves both sides as they were. The last frame keeps its own size
// until the next present.
void host_window_set_client_size(int window, int client_w, int client_h) {
    FakeWindow* found = find_window(window);
    if (found == nullptr || !host_side_allowed(client_w) || !host_side_allowed(client_h)) return;
    found->client_w = client_w;
    found->client_h = client_h;
}

void host_window_client_size(int window, int* client_w, int* client_h) {
    const FakeWindow* found = find_window(window);
    if (client_w != nullptr) *client_w = found != nullptr ? found->client_w : 0;
    if (client_h != nullptr) *client_h = found != nullptr ? found->client_h : 0;
}

// An unknown window gets zeros, although the borders are one setting shared by all windows.
void host_window_borders(int window, int* left, int* top, int* right, int* bottom) {
    const HeadlessState& s = state();
    const bool open = find_window(window) != nullptr;
    if (left != nullptr) *left = open ? s.border_left : 0;
    if (top != nullptr) *top = open ? s.border_top : 0;
    if (right != nullptr) *right = open ? s.border_right : 0;
    if (bottom != nullptr) *bottom = open ? s.border_bottom : 0;
}

void host_desktop_size(int* w, int* h) {
    if (w != nullptr) *w = state().desktop_w;
    if (h != nullptr) *h = state().desktop_h;
}

// Converts the picture into the window's buffer as 32-bit pixels. The checks come before any
// change, so a refused present leaves the last frame and the counts as they were.
int host_window_present(int window, const void* pixels, int pitch_bytes, int w, int h, int format,
                        int wait_for_vblank) {
    FakeWindow* found = find_window(window);
    if (found == nullptr || !host_present_allowed(pixels, pitch_bytes, w, h, format)) {
        state().last_error = "bad present";
        return -1;
    }
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    // Equal counts do not mean equal shapes: 640x480 and 480x640 both need 307200 pixels, so
    // frame_w and frame_h are stored after every present.
    if (found->frame.size() != count) found->frame.resize(count);
    const unsigned char* rows = static_cast<const unsigned char*>(pixels);
    for (int y = 0; y < h; ++y) {
        // Source rows are pitch_bytes apart and may carry padding, while the stored rows follow
        // each other every w pixels.
        host_row_to_xrgb(rows + static_cast<size_t>(pitch_bytes) * static_cast<size_t>(y), w, format,
                         found->frame.data() + static_cast<size_t>(w) * static_cast<size_t>(y));
    }
    found->frame_w = w;
    found->frame_h = h;
    ++found->frames_presented;
    if (wait_for_vblank) ++found->vblank_waits;
    return 0;
}

// As on a display, the pixels are not looked at while the last frame is of their size: a caller that
// vouches wrongly shows the last frame again.
int host_window_present_unchanged(int window, const void* pixels, int pitch_bytes, int w, int h, int format,
                                  int wait_for_vblank) {
    FakeWindow* found = find_window(window);
    // Without a last frame of exactly this size there is nothing to repeat, so the call becomes a
    // full present and is not counted as unchanged. Null pixels also go that way.
    if (found == nullptr || pixels == nullptr || found->frames_presented == 0 || found->frame_w != w ||
        found->frame_h != h) {
        return host_window_present(window, pixels, pitch_bytes, w, h, format, wait_for_vblank);
    }
    ++found->frames_presented;
    ++found->unchanged_presents;
    if (wait_for_vblank) ++found->vblank_waits;
    return 0;
}

int host_poll_event(HostEvent* event) { return pop_event(event) ? 1 : 0; }

// Tries the queue, then the idle hook, then the queue again. A timeout of 0 only polls and does
// not run the hook; a negative one means no limit.
int host_wait_event(HostEvent* event, int timeout_ms) {
    HeadlessState& s = state();
    if (pop_event(event)) return 1;
    if (timeout_ms == 0) return 0;
    // Read before the hook runs, so time the hook adds counts towards the wait. From 100 with a
    // timeout of 50, a hook adding 20 ends at 150, and one adding 80 leaves 180.
    const uint64_t started = s.clock_ms;
    if (s.idle_hook != nullptr) s.idle_hook(s.idle_context);
    if (pop_event(event)) return 1;
    if (timeout_ms > 0) {
        // The wait times out: the clock moves to its end, unless the hook already took it further.
        const uint64_t ends = started + static_cast<uint64_t>(timeout_ms);
        if (s.clock_ms < ends) s.clock_ms = ends;
        return 0;
    }
    // First means lowest slot, not lowest id: if window 1 is destroyed and window 3 takes its
    // slot, 3 comes before 2. The request closes nothing, so the next unlimited wait repeats it
    // while the window stays open.
    for (const FakeWindow& window : s.windows) {
        if (window.id == 0) continue;
        if (event != nullptr) {
            *event = HostEvent{};
            event->type = HostEventCloseRequested;
            event->window = window.id;
        }
        return 1;
    }
    return 0;
}

uint64_t host_ticks_ms() { return state().clock_ms; }

void host_sleep_ms(int ms) {
    // A negative time is ignored; cast to unsigned and added, -1 would wrap round and turn the
    // clock back by 1.
    if (ms > 0) state().clock_ms += static_cast<uint64_t>(ms);
}

void host_message_box(int owner_window, const char* caption_utf8, const char* text_utf8, int icon) {
    HeadlessState& s = state();
    // Recorded before the hook runs, so the hook finds this box as the last one. Null texts become
    // empty ones, since a std::string cannot be made from null.
    s.message_boxes.push_back(MessageBoxShown{caption_utf8 != nullptr ? caption_utf8 : "",
                                              text_utf8 != nullptr ? text_utf8 : "", icon, owner_window});
    if (s.message_box_hook != nullptr) s.message_box_hook(s.message_box_context);
}

// Returns the slot index as handle, or HostInstanceHeld or HostInstanceUnavailable. The reason is
// emptied first and filled only for the latter, cut to reason_size if longer.
int host_instance_acquire(const char* key_utf8, char* reason, size_t reason_size) {
    HeadlessState& s = state();
    if (reason != nullptr && reason_size > 0) reason[0] = '\0';
    if (key_utf8 != nullptr && s.instance_unavailable) {
        if (reason != nullptr && reason_size > 0) std::snprintf(reason, reason_size, "%s", s.instance_reason.c_str());
        return HostInstanceUnavailable;
    }
    // A null key counts as held, and is tested first because is_held_elsewhere compares strings.
    if (key_utf8 == nullptr || is_held_elsewhere(key_utf8)) return HostInstanceHeld;
    for (int i = 0; i < max_locks; ++i) {
        // A key this program already holds is refused too: a lock is not counted, so one release
        // gives it up.
        if (s.lock_slot_used[i] && s.locks_held[i] == key_utf8) return HostInstanceHeld;
    }
    for (int i = 0; i < max_locks; ++i) {
        if (!s.lock_slot_used[i]) {
            s.lock_slot_used[i] = true;
            s.locks_held[i] = key_utf8;
            return i;
        }
    }
    // As the real host: a lock that cannot be taken is never reported as another copy's.
    if (reason != nullptr && reason_size > 0) std::snprintf(reason, reason_size, "too many locks held");
    return HostInstanceUnavailable;
}

void host_instance_release(int handle) {
    // Handles outside 0 to 15 are ignored. A released number goes to a later acquire, so a handle
    // must not be used again after its release.
    if (handle < 0 || handle >= max_locks) return;
    state().lock_slot_used[handle] = false;
    state().locks_held[handle].clear();
}
