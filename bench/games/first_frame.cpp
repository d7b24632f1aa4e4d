// Start-up time as a user sees it, observed from outside the program:
//   first_frame FOLDER PROGRAM [ARG...]
// Starts PROGRAM in FOLDER and prints the milliseconds from its start to the first moment one of its
// windows shows a picture (anything but one flat colour), then stops it. The program is not changed in
// any way: the X server's DAMAGE extension reports every drawing into the program's windows, and the
// window's pixels are read back to tell a picture from a cleared window.
// With BENCH_SLEEP_SHIM naming the sleep logger (sleep_log.cpp), preloaded into the program, a second
// figure follows: the milliseconds of that time its main thread spent in sleeps it asked for.
// Exits 1 when no picture shows within 20 s or the program ends first.
#include <X11/Xatom.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <X11/extensions/damageproto.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int damage_opcode = 0;
int damage_event_base = 0;

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Windows vanish between an event and a request about them; such errors are expected here.
int ignore_error(Display*, XErrorEvent*) { return 0; }

// A damage notification as a plain XAnyEvent whose window is the damaged drawable.
Bool damage_wire_to_event(Display* display, XEvent* event, xEvent* wire) {
    const auto* notify = reinterpret_cast<const xDamageNotifyEvent*>(wire);
    event->xany.type = notify->type & 0x7f;
    event->xany.serial = _XSetLastRequestRead(display, reinterpret_cast<xGenericReply*>(wire));
    event->xany.send_event = (notify->type & 0x80) != 0;
    event->xany.display = display;
    event->xany.window = notify->drawable;
    return True;
}

// The DAMAGE requests, sent with Xlib's request macros (which name the connection "dpy").
bool damage_start(Display* dpy) {
    int first_error = 0;
    if (!XQueryExtension(dpy, DAMAGE_NAME, &damage_opcode, &damage_event_base, &first_error)) return false;
    XESetWireToEvent(dpy, damage_event_base + XDamageNotify, damage_wire_to_event);
    LockDisplay(dpy);
    xDamageQueryVersionReq* req;
    GetReq(DamageQueryVersion, req);
    req->reqType = uint8_t(damage_opcode);
    req->damageReqType = X_DamageQueryVersion;
    req->majorVersion = DAMAGE_MAJOR;
    req->minorVersion = DAMAGE_MINOR;
    xDamageQueryVersionReply reply;
    const bool answered = _XReply(dpy, reinterpret_cast<xReply*>(&reply), 0, xTrue) != 0;
    UnlockDisplay(dpy);
    SyncHandle();
    return answered;
}

// Reports drawing into the window once, until damage_rearm.
XID damage_create(Display* dpy, Window window) {
    LockDisplay(dpy);
    xDamageCreateReq* req;
    GetReq(DamageCreate, req);
    req->reqType = uint8_t(damage_opcode);
    req->damageReqType = X_DamageCreate;
    const XID damage = XAllocID(dpy);
    req->damage = uint32_t(damage);
    req->drawable = uint32_t(window);
    req->level = XDamageReportNonEmpty;
    UnlockDisplay(dpy);
    SyncHandle();
    return damage;
}

void damage_rearm(Display* dpy, XID damage) {
    LockDisplay(dpy);
    xDamageSubtractReq* req;
    GetReq(DamageSubtract, req);
    req->reqType = uint8_t(damage_opcode);
    req->damageReqType = X_DamageSubtract;
    req->damage = uint32_t(damage);
    req->repair = None;
    req->parts = None;
    UnlockDisplay(dpy);
    SyncHandle();
}

constexpr int MaxWindows = 256;
struct Watched {
    Window window;
    XID damage;
};
Watched watched[MaxWindows];
int watched_count = 0;

long window_pid(Display* display, Window window) {
    static const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// True when the viewable window holds more than one colour.
bool shows_picture(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    XImage* image =
        XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool varied = false;
    for (int y = 0; y < image->height && !varied; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if (XGetPixel(image, x, y) != first) {
                varied = true;
                break;
            }
        }
    }
    XDestroyImage(image);
    return varied;
}

// Milliseconds the thread `thread` slept between from_ms and to_ms, by the log sleep_log.cpp wrote.
double slept_ms(const char* log_path, long thread, double from_ms, double to_ms) {
    FILE* log = std::fopen(log_path, "r");
    if (log == nullptr) return 0;
    long tid = 0;
    unsigned long long start = 0, end = 0;
    double slept = 0;
    while (std::fscanf(log, "%ld %llu %llu", &tid, &start, &end) == 3) {
        if (tid != thread) continue;
        const double a = double(start) * 1e-6 > from_ms ? double(start) * 1e-6 : from_ms;
        const double b = double(end) * 1e-6 < to_ms ? double(end) * 1e-6 : to_ms;
        if (b > a) slept += b - a;
    }
    std::fclose(log);
    return slept;
}

void stop(pid_t child) {
    kill(child, SIGTERM);
    for (int waited = 0; waited < 300; ++waited) {
        if (waitpid(child, nullptr, WNOHANG) == child) return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_frame FOLDER PROGRAM [ARG...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 2;
    }
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    XSetErrorHandler(ignore_error);
    if (!damage_start(display)) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const char* shim = std::getenv("BENCH_SLEEP_SHIM");
    char log_path[] = "/tmp/first-frame-sleeps-XXXXXX";
    if (shim != nullptr) {
        const int log_fd = mkstemp(log_path);
        if (log_fd < 0) {
            std::perror("first_frame: sleep log");
            return 2;
        }
        close(log_fd);
    }
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        if (shim != nullptr) {
            setenv("LD_PRELOAD", shim, 1);
            setenv("BENCH_SLEEP_LOG", log_path, 1);
        }
        if (chdir(argv[1]) != 0) _exit(127);
        execv(argv[2], argv + 2);
        _exit(127);
    }
    if (child < 0) {
        std::perror("first_frame: fork");
        return 2;
    }

    const double deadline = start + 20000;
    double shown_at = -1;
    bool ended = false;
    while (shown_at < 0 && !ended && now_ms() < deadline) {
        if (XPending(display) == 0) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 50);
            ended = waitpid(child, nullptr, WNOHANG) == child;
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root && watched_count < MaxWindows) {
            const Window window = event.xcreatewindow.window;
            watched[watched_count++] = Watched{window, damage_create(display, window)};
        } else if (event.type == damage_event_base + XDamageNotify) {
            const double at = now_ms();
            for (int i = 0; i < watched_count; ++i) {
                if (watched[i].window != event.xany.window) continue;
                damage_rearm(display, watched[i].damage);
                if (window_pid(display, watched[i].window) == child && shows_picture(display, watched[i].window)) {
                    shown_at = at;
                }
                break;
            }
        }
    }
    if (!ended) stop(child);
    const double slept = shim != nullptr ? slept_ms(log_path, child, start, shown_at) : 0;
    if (shim != nullptr) unlink(log_path);
    if (ended) {
        std::fprintf(stderr, "first_frame: %s ended before it showed a picture\n", argv[2]);
        return 1;
    }
    if (shown_at < 0) {
        std::fprintf(stderr, "first_frame: %s showed no picture within 20 s\n", argv[2]);
        return 1;
    }
    if (shim != nullptr) {
        std::printf("%.1f %.1f\n", shown_at - start, slept);
    } else {
        std::printf("%.1f\n", shown_at - start);
    }
    XCloseDisplay(display);
    return 0;
}
