// host_sdl: the message box, a small window of its own drawn by the host, modal until it is closed.
#include <cstdio>
#include <cstdlib>

#include "host_box.h"
#include "host_font.h"
#include "host_keys.h"
#include "host_sdl_internal.h"

namespace {

// Events of the program's other windows that arrive while the box is open, given back once it is
// closed; their keys and clicks are dropped, as the box's owner takes no input meanwhile.
constexpr int MaxDeferred = 64;
SDL_Event deferred[MaxDeferred];
int deferred_count;

// One window serves every box and is hidden, never destroyed, once a box is closed: on Wayland libdecor
// may still deliver its title bar's events for a while after, and SDL would take them for a freed window.
int box_window;

// The box's window, made once and then fitted to each box; 0 when none can be made.
int box_window_for(const char* caption, int x, int y, const HostBoxLayout& layout) {
    if (sdl_host_find_window(box_window) == nullptr) {
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
        box_window = host_window_create(caption, x, y, layout.w, layout.h);
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "");
        return box_window;
    }
    host_window_set_title(box_window, caption);
    host_window_set_client_size(box_window, layout.w, layout.h);
    SdlHostWindow* slot = sdl_host_find_window(box_window);
    SDL_SetWindowPosition(slot->window, x == HostPositionCentred ? SDL_WINDOWPOS_CENTERED : x,
                          y == HostPositionCentred ? SDL_WINDOWPOS_CENTERED : y);
    return box_window;
}

void print_box(const char* caption, const char* text) { std::fprintf(stderr, "%s: %s\n", caption, text); }

// The box's client area centred on the owner's, or on the screen without one.
void place(const SdlHostWindow* owner, const HostBoxLayout& layout, int* x, int* y) {
    *x = *y = HostPositionCentred;
    if (owner == nullptr) return;
    int owner_x = 0, owner_y = 0, owner_w = 0, owner_h = 0;
    SDL_GetWindowPosition(owner->window, &owner_x, &owner_y);
    SDL_GetWindowSize(owner->window, &owner_w, &owner_h);
    *x = owner_x + (owner_w - layout.w) / 2;
    *y = owner_y + (owner_h - layout.h) / 2;
}

bool is_input(Uint32 type) {
    return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING ||
           type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
           type == SDL_MOUSEWHEEL;
}

Uint32 window_id_of(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        default:
            return 0;
    }
}

struct BoxState {
    int window;
    Uint32 sdl_id;
    HostBoxLayout layout;
    uint32_t* pixels;
    const char* text;
    bool pressed;   // the button is drawn pressed
    bool tracking;  // the left button went down on it
    bool closed;
    bool quit;  // a quit (a signal) arrived: given back to the program after the box
};

void show(BoxState& box) {
    host_box_draw(box.layout, box.text, box.pressed, box.pixels);
    sdl_host_window_needs_redraw(box.window);
    host_window_present(box.window, box.pixels, box.layout.w * 4, box.layout.w, box.layout.h, HostPixelsXrgb8888, 0);
}

void handle(BoxState& box, const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        if (sdl_host_display_gone()) sdl_host_display_lost();
        box.quit = box.closed = true;
        return;
    }
    if (window_id_of(event) != box.sdl_id) {
        if (!is_input(event.type) && event.type != SDL_WINDOWEVENT) return;
        // Closing the owner waits for the box, as it does on Windows.
        if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_CLOSE &&
            deferred_count < MaxDeferred) {
            deferred[deferred_count++] = event;
        }
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
            if (event.key.repeat == 0 &&
                host_box_closing_key(host_vk_from_key(event.key.keysym.scancode, event.key.keysym.sym))) {
                box.closed = true;
            }
            return;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT &&
                host_box_on_button(box.layout, event.button.x, event.button.y)) {
                box.tracking = box.pressed = true;
                show(box);
            }
            return;
        case SDL_MOUSEMOTION:
            if (box.tracking && box.pressed != host_box_on_button(box.layout, event.motion.x, event.motion.y)) {
                box.pressed = !box.pressed;
                show(box);
            }
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !box.tracking) return;
            box.tracking = false;
            if (host_box_on_button(box.layout, event.button.x, event.button.y)) {
                box.closed = true;
            } else if (box.pressed) {
                box.pressed = false;
                show(box);
            }
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                box.closed = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED) {
                show(box);
            } else if (SdlHostWindow* slot = sdl_host_find_window(box.window); slot->wayland != nullptr) {
                sdl_wayland_frames_refresh(slot->wayland);  // its title bar, drawn anew on focus
            }
            return;
        default:
            return;
    }
}

}  // namespace

void host_message_box(int owner_window, const char* caption_utf8, const char* text_utf8, int icon) {
    const char* caption = caption_utf8 != nullptr ? caption_utf8 : "";
    const char* text = text_utf8 != nullptr ? text_utf8 : "";
    if (!sdl_host_video_ready() && host_init() != 0) {
        print_box(caption, text);  // no display at all: standard error is all there is
        return;
    }
    const bool font = host_font_open(nullptr) == HostFontReady;
    BoxState box{};
    box.text = text;
    host_box_layout(text, icon, &box.layout);
    const SdlHostWindow* owner = sdl_host_find_window(owner_window);
    int x = 0, y = 0;
    place(owner, box.layout, &x, &y);
    box.window = box_window_for(caption, x, y, box.layout);
    box.pixels = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * box.layout.w * box.layout.h));
    SdlHostWindow* slot = sdl_host_find_window(box.window);
    if (slot == nullptr || box.pixels == nullptr) {
        print_box(caption, text);
        std::free(box.pixels);
        if (font) host_font_close();
        return;
    }
    // Without a font the box shows, but its words are on standard error only.
    if (!font) print_box(caption, text);
    box.sdl_id = SDL_GetWindowID(slot->window);
    if (owner != nullptr) SDL_SetWindowModalFor(slot->window, owner->window);
    host_window_show(box.window);
    SDL_RaiseWindow(slot->window);
    // The keys go to the box even where no window manager hands out the focus (Wayland refuses this).
    SDL_SetWindowInputFocus(slot->window);
    show(box);
    deferred_count = 0;
    while (!box.closed) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 250) != 0) {
            handle(box, event);
        } else if (sdl_host_display_gone()) {
            sdl_host_display_lost();
        }
    }
    host_window_hide(box.window);
    std::free(box.pixels);
    if (font) host_font_close();
    for (int i = 0; i < deferred_count; ++i) SDL_PushEvent(&deferred[i]);
    deferred_count = 0;
    if (box.quit) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}
