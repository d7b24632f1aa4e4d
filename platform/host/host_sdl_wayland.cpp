// host_sdl: frames on Wayland in shared-memory buffers of our own, attached to the surface SDL made for
// the window. SDL's own window surface would go through GL there. Our objects live on an event queue of
// their own, so SDL's event handling never sees them and ours never runs SDL's.
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "host_sdl_internal.h"

// Two shared-memory buffers take turns carrying a window's pixels to the compositor. Begin hands
// out a buffer the compositor does not hold, the caller fills it, and commit attaches it and marks
// it busy until on_release clears that; a commit therefore needs a begin that returned a buffer.
// The listeners keep a pointer to this struct and run whenever our queue is dispatched, so it must
// stay at one address, which the fixed all_frames array gives it.
struct SdlWaylandFrames {
    bool used;
    wl_surface* surface;  // SDL's surface, its events on our queue
    int fd;
    void* memory;
    size_t memory_size;
    wl_shm_pool* pool;
    int w;
    int h;
    wl_buffer* buffers[2];
    bool busy[2];  // attached, and not released by the compositor yet
    int filling;   // the buffer sdl_wayland_frames_begin gave out
    wl_callback* frame;
};

namespace {

// Borrowed from SDL and never disconnected here. Once set, connect has been tried, even if shm
// stayed null.
wl_display* display;
wl_event_queue* queue;
wl_shm* shm;
SdlWaylandFrames all_frames[sdl_host_max_windows];

void on_global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (shm == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0) {
        shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    }
}
// Needed although it does nothing: libwayland aborts on an event whose listener slot is null.
void on_global_remove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

void on_release(void* data, wl_buffer* buffer) {
    SdlWaylandFrames* frames = static_cast<SdlWaylandFrames*>(data);
    for (int i = 0; i < 2; ++i) {
        if (frames->buffers[i] == buffer) frames->busy[i] = false;
    }
}
const wl_buffer_listener buffer_listener = {on_release};

void on_frame_done(void* data, wl_callback* callback, uint32_t) {
    SdlWaylandFrames* frames = static_cast<SdlWaylandFrames*>(data);
    // The null is what ends the wait in sdl_wayland_frames_commit. A callback fires once, and
    // destroying it is left to the client.
    if (frames->frame == callback) frames->frame = nullptr;
    wl_callback_destroy(callback);
}
const wl_callback_listener frame_listener = {on_frame_done};

// Our queue's events, waiting for them until until_us (0: no wait). A broken connection ends the program.
void dispatch(uint64_t until_us) {
    // Whoever reads the socket, SDL included, sorts events into their queues, so ours may already
    // hold some.
    if (wl_display_dispatch_queue_pending(display, queue) < 0) sdl_host_display_lost();
    if (until_us == 0) return;
    // Preparing a read fails while our queue holds events. Without emptying it first, poll could
    // sleep on events already read.
    while (wl_display_prepare_read_queue(display, queue) != 0) {
        if (wl_display_dispatch_queue_pending(display, queue) < 0) sdl_host_display_lost();
    }
    // The compositor must see our requests before we wait for its answer. From here each path has
    // to read or cancel the prepared read.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        sdl_host_display_lost();
    }
    const uint64_t now = sdl_host_ticks_us();
    // Rounded up: 200 us left gives (200 + 999) / 1000 = 1 ms, where rounding down would give 0
    // and make the callers' loops spin.
    const int timeout_ms = until_us > now ? static_cast<int>((until_us - now + 999) / 1000) : 0;
    pollfd connection{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&connection, 1, timeout_ms) <= 0) {
        wl_display_cancel_read(display);
        return;
    }
    if (wl_display_read_events(display) < 0) sdl_host_display_lost();
    // Reading only queued the events; the listeners run here.
    if (wl_display_dispatch_queue_pending(display, queue) < 0) sdl_host_display_lost();
}

bool connect(wl_display* sdl_display) {
    // One display at a time: a later call repeats the first result, also a failure, until
    // sdl_wayland_quit.
    if (display != nullptr) return display == sdl_display && shm != nullptr;
    display = sdl_display;
    queue = wl_display_create_queue(display);
    // The registry made through a wrapper is on our queue from birth, leaving no moment for SDL to
    // dispatch its events. Objects made from it, shm, pool and buffers, inherit the queue.
    wl_display* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry, &registry_listener, nullptr);
    // Waits until the globals have been announced, so on_global has set shm if there is one.
    if (wl_display_roundtrip_queue(display, queue) < 0) sdl_host_display_lost();
    wl_registry_destroy(registry);
    return shm != nullptr;
}

// Also cleans up a half-made set, so each member is tested. The size of 0 makes the next begin
// build new buffers.
void release_buffers(SdlWaylandFrames& frames) {
    for (wl_buffer*& buffer : frames.buffers) {
        if (buffer != nullptr) wl_buffer_destroy(buffer);
        buffer = nullptr;
    }
    if (frames.pool != nullptr) wl_shm_pool_destroy(frames.pool);
    if (frames.memory != nullptr) munmap(frames.memory, frames.memory_size);
    if (frames.fd >= 0) close(frames.fd);
    frames.pool = nullptr;
    frames.memory = nullptr;
    frames.fd = -1;
    frames.busy[0] = frames.busy[1] = false;
    frames.w = frames.h = 0;
}

bool make_buffers(SdlWaylandFrames& frames, int w, int h) {
    release_buffers(frames);
    // At 640 x 480 one buffer takes 1,228,800 bytes; the mapping holds 2,457,600, and buffer 1
    // starts at byte 1,228,800.
    const size_t one = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    frames.memory_size = one * 2;
    frames.fd = memfd_create("frames", MFD_CLOEXEC);
    if (frames.fd < 0 || ftruncate(frames.fd, static_cast<off_t>(frames.memory_size)) != 0) {
        release_buffers(frames);
        return false;
    }
    frames.memory = mmap(nullptr, frames.memory_size, PROT_READ | PROT_WRITE, MAP_SHARED, frames.fd, 0);
    if (frames.memory == MAP_FAILED) {
        // MAP_FAILED is not null, so release_buffers would try to unmap it.
        frames.memory = nullptr;
        release_buffers(frames);
        return false;
    }
    frames.pool = wl_shm_create_pool(shm, frames.fd, static_cast<int32_t>(frames.memory_size));
    for (int i = 0; i < 2; ++i) {
        frames.buffers[i] =
            wl_shm_pool_create_buffer(frames.pool, static_cast<int32_t>(one) * i, w, h, w * 4, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(frames.buffers[i], &buffer_listener, &frames);
    }
    frames.w = w;
    frames.h = h;
    return true;
}

}  // namespace

SdlWaylandFrames* sdl_wayland_frames_create(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    if (!connect(info.info.wl.display)) return nullptr;
    for (SdlWaylandFrames& frames : all_frames) {
        if (frames.used) continue;
        frames = SdlWaylandFrames{};
        frames.used = true;
        // Zeroing left 0 here, a valid descriptor that release_buffers would close.
        frames.fd = -1;
        // Frame callbacks requested through this wrapper arrive on our queue, while SDL's own
        // proxy for the surface keeps its queue.
        frames.surface = static_cast<wl_surface*>(wl_proxy_create_wrapper(info.info.wl.surface));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(frames.surface), queue);
        return &frames;
    }
    return nullptr;
}

void sdl_wayland_frames_destroy(SdlWaylandFrames* frames) {
    if (frames == nullptr || !frames->used) return;
    // A callback still pending must not fire later with a pointer to a cleared slot.
    if (frames->frame != nullptr) wl_callback_destroy(frames->frame);
    release_buffers(*frames);
    wl_proxy_wrapper_destroy(frames->surface);
    *frames = SdlWaylandFrames{};
}

// Returns tightly packed rows of w pixels, or null when buffers cannot be made or both stay busy
// for three frame intervals. The pixels are what was last drawn into that buffer, not necessarily
// the frame on screen.
uint32_t* sdl_wayland_frames_begin(SdlWaylandFrames* frames, int w, int h) {
    if ((frames->w != w || frames->h != h) && !make_buffers(*frames, w, h)) return nullptr;
    dispatch(0);
    // The compositor lets go of a buffer once it has taken its pixels, normally well within a frame.
    const uint64_t until = sdl_host_ticks_us() + 3 * sdl_host_frame_interval_us;
    while (frames->busy[0] && frames->busy[1] && sdl_host_ticks_us() < until) dispatch(until);
    const int free_buffer = !frames->busy[0] ? 0 : !frames->busy[1] ? 1 : -1;
    if (free_buffer < 0) return nullptr;
    frames->filling = free_buffer;
    return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(frames->memory) +
                                       static_cast<size_t>(w) * static_cast<size_t>(h) * 4 * free_buffer);
}

// True only when the frame callback came before wait_until_us; false on a time-out or when no wait
// was asked for.
bool sdl_wayland_frames_commit(SdlWaylandFrames* frames, int first_row, int rows, uint64_t wait_until_us) {
    wl_surface_attach(frames->surface, frames->buffers[frames->filling], 0, 0);
    wl_surface_damage(frames->surface, 0, first_row, frames->w, rows);
    // The request belongs to the surface state that the commit below applies, so it must come
    // first. A callback left over from a timed-out commit is waited for instead of adding a
    // second.
    if (wait_until_us != 0 && frames->frame == nullptr) {
        frames->frame = wl_surface_frame(frames->surface);
        wl_callback_add_listener(frames->frame, &frame_listener, frames);
    }
    wl_surface_commit(frames->surface);
    // Set before the wait below dispatches, so a release arriving there is not overwritten.
    frames->busy[frames->filling] = true;
    if (wl_display_flush(display) < 0 && errno != EAGAIN) sdl_host_display_lost();
    if (wait_until_us == 0) return false;
    while (frames->frame != nullptr && sdl_host_ticks_us() < wait_until_us) dispatch(wait_until_us);
    return frames->frame == nullptr;
}

// With no new buffer attached the picture stays, and the commit applies whatever surface state is
// pending.
void sdl_wayland_frames_refresh(SdlWaylandFrames* frames) {
    wl_surface_commit(frames->surface);
    if (wl_display_flush(display) < 0 && errno != EAGAIN) sdl_host_display_lost();
}

// Objects go before the queue they are on, and all of it while SDL's display is still open.
void sdl_wayland_quit() {
    for (SdlWaylandFrames& frames : all_frames) sdl_wayland_frames_destroy(&frames);
    if (shm != nullptr) wl_shm_destroy(shm);
    if (queue != nullptr) wl_event_queue_destroy(queue);
    shm = nullptr;
    queue = nullptr;
    display = nullptr;
}

bool sdl_wayland_display_gone() { return display != nullptr && wl_display_get_error(display) != 0; }
