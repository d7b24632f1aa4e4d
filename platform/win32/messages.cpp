// The message queue: posted messages, keys and the close request from the host, paints and timer
// ticks, retrieved in Windows' order (posted, input, quit, paint, timer) by GetMessageA.
#include <climits>
#include <cstring>

#include "host.h"
#include "timer_cadence.h"
#include "win32_state.h"

namespace {

// Timers set without a window get ids counting up from here. SetTimer discards the id its caller
// passed for them, so only the returned id can kill such a timer.
constexpr UINT_PTR FirstThreadTimerId = 0x7F00;
constexpr UINT MinimumTimerPeriod = 10;

// A null window accepts messages of every window, and a filter of 0 to 0 accepts every message
// number. With a filter of 0x0100 to 0x0102 the key messages pass and WM_PAINT (0x000F) does not.
bool matches(const MSG& message, HWND window, UINT filter_min, UINT filter_max) {
    if (window != nullptr && message.hwnd != window) return false;
    if ((filter_min != 0 || filter_max != 0) && (message.message < filter_min || message.message > filter_max))
        return false;
    return true;
}

void queue_remove(MessageQueue& queue, int index) {
    // Moves the later messages down one place so they keep their order; with 5 queued and index 1,
    // three move. The index must be below the count.
    std::memmove(&queue.messages[index], &queue.messages[index + 1],
                 sizeof(MSG) * static_cast<size_t>(queue.count - index - 1));
    --queue.count;
}

// Takes the oldest message that matches. Those passed over stay queued in order, and the output is
// written only on a match.
bool queue_take(MessageQueue& queue, MSG* message, HWND window, UINT filter_min, UINT filter_max) {
    for (int index = 0; index < queue.count; ++index) {
        if (!matches(queue.messages[index], window, filter_min, filter_max)) continue;
        *message = queue.messages[index];
        queue_remove(queue, index);
        return true;
    }
    return false;
}

// Keeps the low 32 bits of the clock, so message times wrap to 0 after about 49.7 days.
DWORD message_time() { return static_cast<DWORD>(now_ms()); }

MSG make_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, message_time(), POINT{0, 0}};
}

// Keys go to the window they came from, else to the first visible window, as the one with focus.
HWND key_target(HWND window) {
    if (window != nullptr) return window;
    for (int slot = 0; slot < MaxWindows; ++slot)
        if (win32.windows.used[slot] && win32.windows.items[slot].visible) return window_handle(slot);
    return nullptr;
}

void handle_host_event(const HostEvent& event) {
    const int slot = window_slot_of_host(event.window);
    const HWND window = slot < 0 ? nullptr : window_handle(slot);
    switch (event.type) {
        case HostEventKeyDown:
        case HostEventKeyUp: {
            const HWND target = key_target(window);
            if (target == nullptr || event.virtual_key <= 0 || event.virtual_key > 0xFE) return;
            // Key data: repeat count 1, scan code, extended-key flag, previous state, transition.
            uint32_t data = 1u | (static_cast<uint32_t>(event.dik_code & 0x7F) << 16);
            // Bit 7 of the key code becomes the extended flag, bit 24, while its low 7 bits are
            // the scan code from bit 16. Code 0xCB gives 0x014B0001 on a first press and
            // 0xC14B0001 on release.
            if ((event.dik_code & 0x80) != 0) data |= 1u << 24;
            if (event.type == HostEventKeyUp)
                data |= (1u << 30) | (1u << 31);
            else if (event.repeat)
                data |= 1u << 30;
            queue_push(win32.input, make_message(target, event.type == HostEventKeyDown ? WM_KEYDOWN : WM_KEYUP,
                                                 static_cast<WPARAM>(event.virtual_key), static_cast<LPARAM>(data)));
            return;
        }
        case HostEventCloseRequested:
            // Queued as posted, so it is retrieved ahead of keys already waiting. Nothing is
            // destroyed here: the window's procedure decides what WM_CLOSE does.
            if (window != nullptr) queue_push(win32.posted, make_message(window, WM_CLOSE, 0, 0));
            return;
        case HostEventExposed:
            if (window != nullptr && win32.windows.items[slot].visible) {
                // Only flags are set, so several exposures before the next retrieval end in a
                // single WM_PAINT.
                win32.windows.items[slot].invalid = true;
                win32.windows.items[slot].erase_pending = true;
            }
            return;
        default:
            return;
    }
}

// A timer is identified by window and id together, so two windows can use the same id without
// clashing.
Timer* find_timer(HWND window, UINT_PTR id) {
    for (Timer& timer : win32.timers)
        if (timer.used && timer.window == window && timer.id == id) return &timer;
    return nullptr;
}

// The timer due soonest among those a retrieval may return; null if none.
Timer* soonest_timer(HWND window, UINT filter_min, UINT filter_max) {
    Timer* soonest = nullptr;
    for (Timer& timer : win32.timers) {
        if (!timer.used || !matches(MSG{timer.window, WM_TIMER, 0, 0, 0, {0, 0}}, window, filter_min, filter_max))
            continue;
        if (soonest == nullptr || timer.due < soonest->due) soonest = &timer;
    }
    return soonest;
}

enum Taken { TakenNone, TakenMessage, TakenQuit };

// Tries the sources in order of priority without waiting. Ticks come last, so they are held back
// for as long as a matching message or paint is ready.
Taken take_next(MSG* message, HWND window, UINT filter_min, UINT filter_max, bool allow_quit) {
    if (queue_take(win32.posted, message, window, filter_min, filter_max)) return TakenMessage;
    if (queue_take(win32.input, message, window, filter_min, filter_max)) return TakenMessage;
    // Quit ignores the window and the filter, and clearing the request makes it reported once.
    // With allow_quit false the request stays for a later GetMessageA.
    if (allow_quit && win32.quit_requested) {
        win32.quit_requested = false;
        *message = make_message(nullptr, WM_QUIT, static_cast<WPARAM>(win32.quit_code), 0);
        return TakenQuit;
    }
    for (int slot = 0; slot < MaxWindows; ++slot) {
        if (!win32.windows.used[slot]) continue;
        const Window& item = win32.windows.items[slot];
        const MSG paint = make_message(window_handle(slot), WM_PAINT, 0, 0);
        // The invalid flag is left set here and cleared by BeginPaint, so a window whose procedure
        // never calls that is given WM_PAINT again and again.
        if (item.visible && item.invalid && !item.destroying && matches(paint, window, filter_min, filter_max)) {
            *message = paint;
            return TakenMessage;
        }
    }
    // A tick is made when it is taken, so a timer never has more than one waiting.
    Timer* timer = soonest_timer(window, filter_min, filter_max);
    const uint64_t now = now_ms();
    if (timer != nullptr && timer->due <= now) {
        *message = make_message(timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->procedure));
        timer->due = timer_next_due(timer->due, timer->period, now);
        return TakenMessage;
    }
    return TakenNone;
}

// Uses the same window and filter as the retrieval, so a timer that could not be returned does not
// cut the wait short. A timer due at 1500 gives 20 at time 1480, an overdue one gives 0, and -1
// means there is no timer.
int wait_timeout_ms(HWND window, UINT filter_min, UINT filter_max) {
    const Timer* timer = soonest_timer(window, filter_min, filter_max);
    if (timer == nullptr) return -1;
    const uint64_t now = now_ms();
    if (timer->due <= now) return 0;
    const uint64_t wait = timer->due - now;
    return wait > INT_MAX ? INT_MAX : static_cast<int>(wait);
}

}  // namespace

uint64_t now_ms() { return host_ticks_ms(); }

// A full queue is left as it was and false is returned; the new message is not stored.
bool queue_push(MessageQueue& queue, const MSG& message) {
    if (queue.count >= MaxQueuedMessages) return false;
    queue.messages[queue.count++] = message;
    return true;
}

void remove_messages_of_window(HWND window) {
    for (MessageQueue* queue : {&win32.posted, &win32.input})
        for (int index = queue->count - 1; index >= 0; --index)
            if (queue->messages[index].hwnd == window) queue_remove(*queue, index);
}

void remove_timers_of_window(HWND window) {
    for (Timer& timer : win32.timers)
        if (timer.used && timer.window == window) timer = Timer{};
}

void pump_host_events() {
    HostEvent event;
    while (host_poll_event(&event) == 1) handle_host_event(event);
}

// Takes a message, paint or tick that is ready now and never blocks. A pending quit is left for
// GetMessageA.
bool take_ready_message(MSG* message) {
    pump_host_events();
    return take_next(message, nullptr, 0, 0, false) == TakenMessage;
}

BOOL GetMessageA(MSG* message, HWND window, UINT filter_min, UINT filter_max) {
    // -1 reports a bad argument or window, keeping it apart from 0, which means WM_QUIT was taken.
    if (message == nullptr || (window != nullptr && window_of(window) == nullptr)) return -1;
    ensure_host();
    for (;;) {
        // Host events are drained before each attempt, so new keys are queued before a paint or
        // tick is considered.
        pump_host_events();
        const Taken taken = take_next(message, window, filter_min, filter_max, true);
        if (taken == TakenQuit) return 0;
        if (taken == TakenMessage) return 1;
        // Nothing is ready, so finished drawing is shown before the wait; otherwise it could stay
        // unseen until the next event.
        present_drawn_windows();
        HostEvent event;
        if (host_wait_event(&event, wait_timeout_ms(window, filter_min, filter_max)) == 1) handle_host_event(event);
        // Checked on each round, so waiting on a window that no longer exists ends instead of
        // going on for ever.
        if (window != nullptr && window_of(window) == nullptr) return -1;
    }
}

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr) return FALSE;
    if (message->message == WM_KEYUP) return TRUE;
    if (message->message != WM_KEYDOWN) return FALSE;
    // Characters without the shift state: letters come out in lower case.
    const WPARAM key = message->wParam;
    // 0 means the key has no character, as with the arrows. 'A' (0x41) becomes 0x61, while Enter
    // and the other listed keys have codes equal to their characters.
    WPARAM character = 0;
    if (key >= 'A' && key <= 'Z')
        character = key - 'A' + 'a';
    else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK ||
             key == VK_TAB)
        character = key;
    // Posted messages are taken before input, so the character arrives before the next key even
    // when that key is already queued.
    if (character != 0) queue_push(win32.posted, make_message(message->hwnd, WM_CHAR, character, message->lParam));
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    if (message == nullptr) return 0;
    LRESULT result = 0;
    if (message->message == WM_TIMER && message->lParam != 0) {
        // Only a live timer's own function is called.
        const Timer* timer = find_timer(message->hwnd, message->wParam);
        // The timer may have been killed or set again with another function after its tick was
        // retrieved; the tick is then dropped.
        if (timer != nullptr && reinterpret_cast<LPARAM>(timer->procedure) == message->lParam)
            timer->procedure(message->hwnd, WM_TIMER, message->wParam, message_time());
    } else {
        result = send_message(message->hwnd, message->message, message->wParam, message->lParam);
    }
    present_drawn_windows();
    return result;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM) {
    Window* window = window_of(handle);
    if (window == nullptr) return 0;
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(handle);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Begin and end without drawing still clear the invalid flag, which stops take_next
            // from offering the same paint again.
            BeginPaint(handle, &paint);
            EndPaint(handle, &paint);
            return 0;
        }
        case WM_ERASEBKGND: {
            const GdiObject* brush =
                handle_lookup(win32.objects, HandleKindGdiObject, win32.classes[window->class_index].background);
            // Returning 0 says the background was not erased, which BeginPaint passes on as fErase
            // TRUE.
            if (brush == nullptr || brush->kind != GdiBrush) return 0;
            Surface surface;
            Window* drawn = nullptr;
            // Draws through the given context when it belongs to this window; otherwise the fill
            // goes to the window's whole client surface.
            if (!dc_surface(reinterpret_cast<HDC>(wParam), &surface, &drawn) || drawn != window) {
                surface =
                    Surface{window->surface.data(), window->client_width, window->client_height, window->client_width};
            }
            detach_window_surface(*window);
            raster_fill(surface, 0, 0, surface.width, surface.height, brush->colour);
            mark_window_drawn(window);
            return 1;
        }
        default:
            return 0;
    }
}

// Only records the request. take_next makes the WM_QUIT once no matching posted or input message
// is left, and a second call before then replaces the exit code.
void PostQuitMessage(int exit_code) {
    win32.quit_requested = true;
    win32.quit_code = exit_code;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC timer_function) {
    if (window != nullptr && window_of(window) == nullptr) return 0;
    if (window == nullptr) id = FirstThreadTimerId + win32.next_thread_timer_id++;
    const uint64_t period = elapse_ms < MinimumTimerPeriod ? MinimumTimerPeriod
                            : elapse_ms > INT_MAX          ? INT_MAX
                                                           : elapse_ms;
    // Setting a window's timer again under the same id reuses its entry and restarts the period
    // from now.
    Timer* timer = find_timer(window, id);
    if (timer == nullptr) {
        for (Timer& free_timer : win32.timers) {
            if (!free_timer.used) {
                timer = &free_timer;
                break;
            }
        }
    }
    if (timer == nullptr) return 0;
    *timer = Timer{true, window, id, period, now_ms() + period, timer_function};
    // 0 is the failure result, so a window timer with id 0 returns 1. It is still stored under 0,
    // and KillTimer finds it only by that.
    return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    Timer* timer = find_timer(window, id);
    if (timer == nullptr) return FALSE;
    *timer = Timer{};
    return TRUE;
}

BOOL InvalidateRgn(HWND handle, HRGN, BOOL erase) {
    // No regions are made here: the whole client area is invalidated.
    for (int slot = 0; slot < MaxWindows; ++slot) {
        if (!win32.windows.used[slot]) continue;
        if (handle != nullptr && window_handle(slot) != handle) continue;
        Window& window = win32.windows.items[slot];
        if (!window.visible) continue;  // a hidden window has nothing to show
        window.invalid = true;
        // An erase request is only ever added: a later call with erase FALSE does not cancel one
        // still pending.
        if (erase) window.erase_pending = true;
    }
    return handle == nullptr || window_of(handle) != nullptr ? TRUE : FALSE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    Window* window = window_of(handle);
    if (window == nullptr || paint == nullptr) return nullptr;
    std::memset(paint, 0, sizeof *paint);
    const HDC dc = new_paint_dc(handle);
    // Leaves before the flags are touched, so the window stays invalid and its paint is offered
    // again.
    if (dc == nullptr) return nullptr;
    paint->hdc = dc;
    if (window->invalid) paint->rcPaint = RECT{0, 0, window->client_width, window->client_height};
    // Cleared before the erase and the caller's drawing, so an invalidation made during either
    // leads to a new WM_PAINT.
    window->invalid = false;
    if (window->erase_pending) {
        // Cleared before sending, so a BeginPaint made inside the erase handler does not send the
        // message again.
        window->erase_pending = false;
        paint->fErase = send_message(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
    }
    return dc;
}

// Only gives back the context; the window was already validated in BeginPaint.
BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    if (paint == nullptr) return FALSE;
    release_paint_dc(handle, paint->hdc);
    return TRUE;
}
