/*
 * Drives the Win32 window, message, timer, instance lock and message box functions against a
 * headless host whose clock, display, borders and input the tests set themselves. Windows here use
 * the procedure logging_proc, which appends what it receives to logged with the virtual time and
 * the marked call in progress; the tests then check that log, return values, pixels or host state.
 * Messages arrive inside a call such as CreateWindowExA or UpdateWindow, through the GetMessageA
 * and DispatchMessageA loop, or through win32_dispatch_pending. The log and its switches are
 * globals that SetUp puts back, and a class has to be registered before create can succeed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "host_headless.h"
#include "win32.h"
#include "win32_testing.h"

namespace {

// One message as the procedure received it. The time is the virtual clock's, so tests compare it
// exactly and not within a tolerance.
struct Logged {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    uint64_t time;
    int inside;  // which call of the test was running when it came
};

// Global, like the switches below, because a window procedure is a plain function and cannot
// capture the fixture.
std::vector<Logged> logged;
int inside_call = 0;
// The answer to WM_CREATE: 0 lets the creation go on, -1 makes CreateWindowExA fail.
LRESULT create_result = 0;
bool quit_on_destroy = true;
// Runs inside the procedure on WM_TIMER, after the tick is logged; null for no extra work.
void (*on_timer)(HWND) = nullptr;

// Logs before it acts, so an entry keeps the time at which the message came even if on_timer then
// moves the clock: the tick stalled at 200 is logged as 200, not 295. Apart from WM_CREATE,
// messages go on to DefWindowProcA, which the tests rely on to turn WM_CLOSE into destruction and
// to erase and validate on WM_PAINT.
LRESULT CALLBACK logging_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    logged.push_back(Logged{message, wParam, lParam, host_ticks_ms(), inside_call});
    if (message == WM_CREATE) return create_result;
    // The exit code 7 is recognised again in the wParam of WM_QUIT by the destroy test.
    if (message == WM_DESTROY && quit_on_destroy) PostQuitMessage(7);
    if (message == WM_TIMER && on_timer != nullptr) on_timer(window);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Values for inside_call; 0 means that no marked call is running, so a message logged with 0 came
// from elsewhere, such as the loop.
constexpr int InsideCreate = 1;
constexpr int InsideDestroy = 2;
constexpr int InsideUpdate = 3;

// Counts from the last logged.clear(), not from the start of the test.
int count_of(UINT message) {
    int count = 0;
    for (const Logged& entry : logged) count += entry.message == message ? 1 : 0;
    return count;
}

class WindowTest : public ::testing::Test {
  protected:
    // Tests leave the log, create_result and on_timer as they ended, so they are put back here.
    // script, box_script and timer_function_calls are not: a test that uses one has to set it
    // first.
    void SetUp() override {
        win32_reset();
        headless_reset();
        logged.clear();
        inside_call = 0;
        create_result = 0;
        quit_on_destroy = true;
        on_timer = nullptr;
    }
    void TearDown() override { win32_reset(); }

    // Returns 0 on failure. Later tests depend on two choices made here: the white brush gives the
    // erased pixels 0x00FFFFFF, and the icon is what headless_window_has_icon reports.
    static ATOM register_class(const char* name = "KRVM") {
        WNDCLASSEXA window_class{};
        window_class.cbSize = sizeof window_class;
        window_class.lpfnWndProc = logging_proc;
        window_class.hbrBackground = GetStockObject(WHITE_BRUSH);
        window_class.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(101));
        window_class.hIconSm = window_class.hIcon;
        window_class.lpszClassName = name;
        return RegisterClassExA(&window_class);
    }
    // Marks the messages sent during creation with InsideCreate. The 720 by 480 is the outer size,
    // borders included, so the client area is smaller wherever the host has borders. Gives null if
    // the class is not registered.
    static HWND create(int x = 100, int y = 50) {
        inside_call = InsideCreate;
        HWND window = CreateWindowExA(0, "KRVM", "Tilvex", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 720, 480,
                                      nullptr, nullptr, nullptr, nullptr);
        inside_call = 0;
        return window;
    }
    // Runs the loop as the puzzle does, until GetMessageA returns 0 or -1; returns that.
    static int run_loop() {
        MSG message;
        BOOL result;
        // The test is for more than 0 because GetMessageA answers -1 on an error; taking that for
        // true would loop on a message that was never filled in.
        while ((result = GetMessageA(&message, nullptr, 0, 0)) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return result;
    }
};

TEST_F(WindowTest, ClassRegistersOnceByName) {
    EXPECT_NE(register_class(), 0);
    EXPECT_EQ(register_class(), 0);
    EXPECT_EQ(register_class("krvm"), 0);  // class names ignore case
    EXPECT_NE(register_class("Other"), 0);
    // One field is wrong at a time: first only the size, one byte short, then only the missing
    // procedure. A 0 can so be put down to that field.
    WNDCLASSEXA bad{};
    bad.cbSize = sizeof bad - 1;
    bad.lpfnWndProc = logging_proc;
    bad.lpszClassName = "Bad";
    EXPECT_EQ(RegisterClassExA(&bad), 0);
    bad.cbSize = sizeof bad;
    bad.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassExA(&bad), 0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
}

TEST_F(WindowTest, CreationSendsCreateInsideTheCallAndStaysHidden) {
    EXPECT_EQ(create(), nullptr);  // no such class yet: nothing is sent
    EXPECT_TRUE(logged.empty());
    ASSERT_NE(register_class(), 0);
    HWND window = create();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(logged[0].inside, InsideCreate);
    const int host = win32_host_window(window);
    ASSERT_NE(host, 0);
    EXPECT_EQ(win32_window_of_host(host), window);
    EXPECT_STREQ(headless_window_title(host), "Tilvex");
    EXPECT_EQ(headless_window_visible(host), 0);
    EXPECT_EQ(headless_window_has_icon(host), 1);
    // ShowWindow answers whether the window was visible before, not whether it succeeded: FALSE
    // for the call that shows it, TRUE for the next.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));  // was hidden
    EXPECT_EQ(headless_window_visible(host), 1);
    EXPECT_TRUE(ShowWindow(window, SW_SHOW));
}

TEST_F(WindowTest, WithoutADisplayCreationFailsAndSendsNothing) {
    register_class();
    headless_set_display_available(0);
    EXPECT_EQ(create(), nullptr);
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(win32_live_windows(), 0);
}

// WM_CREATE is sent when the window already exists, so refusing it has to tear the window down
// again: one WM_DESTROY is sent, and neither the Win32 side nor the host keeps a window.
TEST_F(WindowTest, CreateAnsweringMinusOneFailsTheCreation) {
    register_class();
    create_result = -1;
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(count_of(WM_DESTROY), 1);
    EXPECT_EQ(win32_live_windows(), 0);
    EXPECT_EQ(headless_window_count(), 0);
}

TEST_F(WindowTest, DestroySendsDestroyInsideTheCallAndTheHandleDies) {
    register_class();
    HWND window = create();
    // The timer, the context and the unread key give the destruction something of each kind to
    // clear away.
    ASSERT_TRUE(SetTimer(window, 1, 20, nullptr));
    HDC dc = GetDC(window);
    // No loop runs before DestroyWindow, so this key is still waiting when its window dies and
    // must not come out of GetMessageA afterwards.
    headless_push_key(win32_host_window(window), 0x1E, 'A', 1, 0);
    inside_call = InsideDestroy;
    EXPECT_TRUE(DestroyWindow(window));
    inside_call = 0;
    ASSERT_EQ(logged.back().message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(logged.back().inside, InsideDestroy);
    EXPECT_EQ(headless_window_count(), 0);
    EXPECT_EQ(win32_live_timers(), 0);
    EXPECT_EQ(win32_live_dcs(), 0);  // its contexts went with it
    EXPECT_FALSE(DestroyWindow(window));
    RECT rect;
    EXPECT_FALSE(GetClientRect(window, &rect));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_EQ(GetDC(window), nullptr);
    // WHITENESS needs no source, so the null source is not what makes this fail; the context that
    // died with its window is.
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, WHITENESS));
    // The quit that WM_DESTROY posted comes next; nothing for the dead window comes before it.
    logged.clear();
    MSG message;
    // WM_QUIT is the one message for which GetMessageA returns 0, and its wParam carries the code
    // given to PostQuitMessage.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), 0);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    // A message made by hand for the dead handle: dispatching it gives 0 and must not reach the
    // old procedure.
    message = MSG{window, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageA(&message), 0);
    EXPECT_TRUE(logged.empty());
}

// The host's close request becomes WM_CLOSE, the default handling destroys the window, WM_DESTROY
// posts the quit, and the quit ends the loop with 0.
TEST_F(WindowTest, CloseBoxEndsInDestroyAndQuit) {
    register_class();
    HWND window = create();
    ShowWindow(window, SW_SHOW);
    // Does the first paint now, so that no WM_PAINT turns up among the messages whose order is
    // compared below.
    UpdateWindow(window);
    HostEvent close{};
    close.type = HostEventCloseRequested;
    close.window = win32_host_window(window);
    headless_push_event(close);
    logged.clear();
    EXPECT_EQ(run_loop(), 0);
    std::vector<UINT> order;
    for (const Logged& entry : logged) order.push_back(entry.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(win32_live_windows(), 0);
}

TEST_F(WindowTest, GetMessageRefusesBadArguments) {
    EXPECT_EQ(GetMessageA(nullptr, nullptr, 0, 0), -1);
    MSG message;
    // A handle that belongs to no window is an error, not a filter that waits for messages that
    // cannot come.
    EXPECT_EQ(GetMessageA(&message, reinterpret_cast<HWND>(uintptr_t{0x10000001}), 0, 0), -1);
}

TEST_F(WindowTest, KeysArriveAsKeyDownWithVirtualKeysAndRepeats) {
    register_class();
    HWND window = create();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    const int host = win32_host_window(window);
    // The last two arguments are down and repeat: the arrow is pressed, repeated and released,
    // then space is pressed.
    headless_push_key(host, 0xC8, VK_UP, 1, 0);
    headless_push_key(host, 0xC8, VK_UP, 1, 1);
    headless_push_key(host, 0xC8, VK_UP, 0, 0);
    headless_push_key(host, 0x39, VK_SPACE, 1, 0);
    MSG message;
    std::vector<MSG> keys;
    // Four key events give five messages, since TranslateMessage posts a WM_CHAR for the space;
    // the arrow has no character. Without the translation the fifth GetMessageA would find no key
    // message left.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
        TranslateMessage(&message);
        keys.push_back(message);
    }
    EXPECT_EQ(keys[0].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(VK_UP));
    // Bit 30 tells whether the key was down before this message: clear for the first press, set
    // for the repeat.
    EXPECT_EQ(keys[0].lParam & (1 << 30), 0);
    // Bits 16 to 23 hold the scan code without its top bit: 0xC8 less 0x80 is 0x48.
    EXPECT_EQ((keys[0].lParam >> 16) & 0xFF, 0x48);  // scan code
    EXPECT_EQ(keys[1].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_NE(keys[1].lParam & (1 << 30), 0);  // auto-repeat: the key was down already
    EXPECT_EQ(keys[2].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(keys[3].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[3].wParam, static_cast<WPARAM>(VK_SPACE));
    EXPECT_EQ(keys[4].message, static_cast<UINT>(WM_CHAR));  // from TranslateMessage
    EXPECT_EQ(keys[4].wParam, static_cast<WPARAM>(' '));
    for (const MSG& key : keys) EXPECT_EQ(key.hwnd, window);
}

// The virtual clock moves only while GetMessageA waits, so the tick times are exact.
struct TickScript {
    // Virtual time in milliseconds from which stop_at_end posts the quit.
    uint64_t stop_at;
    uint64_t stall_at;
    // Length of the stall; 0 means none, and stall_once sets it to 0 once it is used.
    uint64_t stall_ms;
};
TickScript script;

// Idle hook that ends run_loop. The tick due at stop_at itself still arrives: with 3000 and a 20
// ms timer the last of the 150 ticks is logged at 3000.
void stop_at_end(void*) {
    if (host_ticks_ms() >= script.stop_at) PostQuitMessage(0);
}

// Moves the clock from inside the handler, as a tick that takes long would. Clearing stall_ms
// keeps the later ticks from stalling too.
void stall_once(HWND) {
    if (script.stall_ms != 0 && host_ticks_ms() >= script.stall_at) {
        headless_advance_clock(script.stall_ms);  // a slow tick
        script.stall_ms = 0;
    }
}

// Does not look at the timer's id, so it suits tests with a single timer.
std::vector<uint64_t> tick_times() {
    std::vector<uint64_t> times;
    for (const Logged& entry : logged)
        if (entry.message == WM_TIMER) times.push_back(entry.time);
    return times;
}

TEST_F(WindowTest, TwentyMillisecondTimerTicksFiftyTimesASecondWithoutDrift) {
    register_class();
    HWND window = create();
    ASSERT_EQ(SetTimer(window, 1, 20, nullptr), 1u);
    // 3000 / 20 gives 150 ticks. Checking each against 20 * (i + 1) catches a drift that the count
    // alone could miss.
    script = TickScript{3000, 0, 0};
    headless_set_idle_hook(stop_at_end, nullptr);
    EXPECT_EQ(run_loop(), 0);
    const std::vector<uint64_t> times = tick_times();
    ASSERT_EQ(times.size(), 150u);
    for (size_t i = 0; i < times.size(); ++i) ASSERT_EQ(times[i], 20 * (i + 1));
    for (const Logged& entry : logged) {
        if (entry.message == WM_TIMER) {
            ASSERT_EQ(entry.wParam, 1u);
        }
    }
}

TEST_F(WindowTest, TimerResumesItsCadenceAfterAStallWithoutABurst) {
    register_class();
    HWND window = create();
    SetTimer(window, 1, 20, nullptr);
    // The ticks due at 220, 240, 260 and 280 fall into the stall and shrink to the one at 295. The
    // next comes at 300, on the old grid, and not at 315, which is 20 after the late one.
    script = TickScript{1000, 200, 95};
    on_timer = stall_once;
    headless_set_idle_hook(stop_at_end, nullptr);
    run_loop();
    const std::vector<uint64_t> times = tick_times();
    // Ticks up to 200, the tick at 200 takes until 295: one late tick then, and the grid again.
    std::vector<uint64_t> expected;
    for (uint64_t t = 20; t <= 200; t += 20) expected.push_back(t);
    expected.push_back(295);
    for (uint64_t t = 300; t <= 1000; t += 20) expected.push_back(t);
    EXPECT_EQ(times, expected);
}

TEST_F(WindowTest, AtMostOneTickOfATimerWaits) {
    register_class();
    HWND window = create();
    SetTimer(window, 1, 20, nullptr);
    SetTimer(window, 2, 30, nullptr);
    headless_advance_clock(500);
    // The result counts what was dispatched. The window is still hidden, so no paint joins the two
    // ticks.
    EXPECT_EQ(win32_dispatch_pending(), 2);  // one of each, not 25 + 16
    EXPECT_EQ(win32_dispatch_pending(), 0);
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_FALSE(KillTimer(window, 1));
    headless_advance_clock(500);
    // Only timer 2 is left, and its many missed periods again give one tick.
    EXPECT_EQ(win32_dispatch_pending(), 1);
    EXPECT_EQ(logged.back().wParam, 2u);
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(uintptr_t{0x10000001}), 1, 20, nullptr), 0u);
}

int timer_function_calls = 0;
// Dispatching the tick calls this in place of logging_proc; it counts only if the message argument
// is WM_TIMER.
void CALLBACK count_timer_function(HWND, UINT message, UINT_PTR, DWORD) {
    if (message == WM_TIMER) ++timer_function_calls;
}

TEST_F(WindowTest, TimerWithAFunctionCallsItInsteadOfTheWindow) {
    register_class();
    HWND window = create();
    timer_function_calls = 0;
    SetTimer(window, 5, 20, count_timer_function);
    headless_advance_clock(20);
    logged.clear();
    // The tick still counts as one dispatched message, though the window procedure never sees it.
    EXPECT_EQ(win32_dispatch_pending(), 1);
    EXPECT_EQ(timer_function_calls, 1);
    EXPECT_EQ(count_of(WM_TIMER), 0);
}

TEST_F(WindowTest, PaintComesWhileSomethingIsInvalidAndErasesWithTheClassBrush) {
    register_class();
    HWND window = create();
    const int host = win32_host_window(window);
    HDC dc = GetDC(window);
    // Larger than the window on purpose: the call is clipped and blackens the whole client area,
    // so white pixels later can only come from the erasing.
    ASSERT_TRUE(PatBlt(dc, 0, 0, 10000, 10000, BLACKNESS));
    UpdateWindow(window);  // hidden: nothing to paint
    EXPECT_EQ(count_of(WM_PAINT), 0);
    ShowWindow(window, SW_SHOW);
    inside_call = InsideUpdate;
    // UpdateWindow sends WM_PAINT itself instead of leaving it to the loop, which is why the entry
    // is marked InsideUpdate.
    UpdateWindow(window);
    inside_call = 0;
    ASSERT_EQ(count_of(WM_PAINT), 1);
    EXPECT_EQ(logged.back().inside, InsideUpdate);
    EXPECT_EQ(count_of(WM_ERASEBKGND), 1);
    int w = 0, h = 0;
    const uint32_t* pixels = win32_window_pixels(window, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0x00FFFFFFu);
    // The first and the last pixel together show that the brush covered the client area from
    // corner to corner.
    EXPECT_EQ(pixels[w * h - 1], 0x00FFFFFFu);
    UpdateWindow(window);  // validated by the default handling
    EXPECT_EQ(count_of(WM_PAINT), 1);

    // Invalidated without erase: painted, not erased.
    PatBlt(dc, 0, 0, 10, 10, BLACKNESS);
    // FALSE asks for no erasing, so the black square drawn just before has to survive the paint.
    InvalidateRgn(window, nullptr, FALSE);
    MSG message;
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), 1);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
    DispatchMessageA(&message);
    EXPECT_EQ(count_of(WM_ERASEBKGND), 1);
    // Read from the host's frame, not from the window's own pixels, so this also shows that the
    // drawing was presented.
    EXPECT_EQ(headless_frame(host, nullptr, nullptr)[0], 0u);
    PAINTSTRUCT paint;
    InvalidateRgn(window, nullptr, TRUE);
    // BeginPaint erases through WM_ERASEBKGND before it returns. fErase would be TRUE only if that
    // was left for the caller to do.
    HDC paint_dc = BeginPaint(window, &paint);
    ASSERT_NE(paint_dc, nullptr);
    EXPECT_FALSE(paint.fErase);  // the class brush erased it
    EXPECT_EQ(paint.rcPaint.right, w);
    EXPECT_TRUE(EndPaint(window, &paint));
    EXPECT_FALSE(PatBlt(paint_dc, 0, 0, 1, 1, WHITENESS));  // gone with EndPaint
    ReleaseDC(window, dc);
}

TEST_F(WindowTest, CopiesToTheWindowShowWithOnePresentPerTick) {
    register_class();
    HWND window = create();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    const int host = win32_host_window(window);
    SetTimer(window, 1, 20, nullptr);
    // A lambda that captures nothing converts to the plain function pointer that on_timer needs.
    on_timer = [](HWND w) {
        // A frame drawn in pieces, as the puzzle's tick does.
        HDC dc = GetDC(w);
        PatBlt(dc, 0, 0, 100, 100, WHITENESS);
        PatBlt(dc, 0, 0, 50, 50, BLACKNESS);
        PatBlt(dc, 10, 10, 5, 5, WHITENESS);
        ReleaseDC(w, dc);
    };
    script = TickScript{200, 0, 0};
    headless_set_idle_hook(stop_at_end, nullptr);
    // Taken after UpdateWindow, yet the first paint's frame is not presented at this point; it is
    // the 1 in the sum below. The 10 are the ticks in 200 ms at 20 ms each, with one present for
    // the three fills of a tick.
    const int before = headless_frames_presented(host);
    run_loop();
    EXPECT_EQ(headless_frames_presented(host) - before, 1 + 10);  // the first paint's, then one per tick
    EXPECT_EQ(headless_vblank_waits(host), 0);
    int w = 0, h = 0;
    const uint32_t* frame = headless_frame(host, &w, &h);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame[0], 0u);
    // Three points for three layers: (0, 0) lies in the black square, (12, 12) in the small white
    // one over it, and (60, 60) in the white beyond the black.
    EXPECT_EQ(frame[12 * w + 12], 0x00FFFFFFu);
    EXPECT_EQ(frame[60 * w + 60], 0x00FFFFFFu);
}

TEST_F(WindowTest, FitGivesExactClientAreaAndKeepsTheCorner) {
    struct Borders {
        int left, top, right, bottom;
    };
    for (const Borders b : {Borders{4, 30, 4, 4}, Borders{0, 0, 0, 0}, Borders{1, 23, 2, 9}}) {
        SCOPED_TRACE(::testing::Message() << b.left << " " << b.top << " " << b.right << " " << b.bottom);
        // Both layers start afresh for each set of borders; otherwise registering KRVM a second
        // time would be refused.
        win32_reset();
        headless_reset();
        headless_set_borders(b.left, b.top, b.right, b.bottom);
        headless_set_desktop_size(640, 480);
        register_class();
        const int x = (GetSystemMetrics(SM_CXSCREEN) - 720) / 2;
        const int y = (GetSystemMetrics(SM_CYSCREEN) - 480) / 2;
        // (640 - 720) / 2: the window is wider than the desktop, and its negative corner must be
        // kept, not moved to 0.
        EXPECT_EQ(x, -40);
        HWND window = create(x, y);
        RECT outer, client;
        ASSERT_TRUE(GetWindowRect(window, &outer));
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(outer.right - outer.left, 720);
        EXPECT_EQ(outer.bottom - outer.top, 480);
        // Outer less client is what the borders take, so adding 720 gives the outer width needed.
        // With borders of 4 and 4 the client is 712 wide, and 720 - 712 + 720 = 728 leaves exactly
        // 720. SWP_NOMOVE makes the 0, 0 position ignored.
        ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, outer.right - outer.left - client.right + 720,
                                 outer.bottom - outer.top - client.bottom + 480, SWP_NOMOVE));
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, 720);
        EXPECT_EQ(client.bottom, 480);
        ASSERT_TRUE(GetWindowRect(window, &outer));
        EXPECT_EQ(outer.left, x);
        EXPECT_EQ(outer.top, y);
        EXPECT_EQ(outer.right - outer.left, 720 + b.left + b.right);
        int host_w = 0, host_h = 0;
        // The size has to agree in three places: the client rectangle, the host window and the
        // pixel surface. A surface left at the old size would show here.
        host_window_client_size(win32_host_window(window), &host_w, &host_h);
        EXPECT_EQ(host_w, 720);
        EXPECT_EQ(host_h, 480);
        int surface_w = 0, surface_h = 0;
        ASSERT_NE(win32_window_pixels(window, &surface_w, &surface_h), nullptr);
        EXPECT_EQ(surface_w, 720);
        EXPECT_EQ(surface_h, 480);
    }
}

// Sizes no window can have end at the largest or the smallest client area, never in an overflow.
TEST_F(WindowTest, SizesOutOfRangeAreBounded) {
    register_class();
    // cx and cy are outer sizes, the other two the client area expected. Width and height are
    // bounded to 0 through 8192 separately, as the last case shows, and an outer height of 3
    // leaves no client height at all.
    struct Case {
        int cx, cy;
        int client_w, client_h;
    } cases[] = {
        {INT_MAX, INT_MAX, 8192, 8192},
        {INT_MIN + 1, INT_MIN + 1, 0, 0},  // INT_MIN itself is CW_USEDEFAULT
        {-5, 3, 0, 0},
        {INT_MAX, INT_MIN + 1, 8192, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cx << " x " << c.cy);
        HWND created =
            CreateWindowExA(0, "KRVM", "Big", WS_CAPTION, 0, 0, c.cx, c.cy, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(created, nullptr);
        RECT client;
        ASSERT_TRUE(GetClientRect(created, &client));
        EXPECT_EQ(client.right, c.client_w);
        EXPECT_EQ(client.bottom, c.client_h);
        DestroyWindow(created);

        // The same sizes go through SetWindowPos as well, since resizing has to keep the same
        // bounds as creation.
        HWND window = create();
        ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, c.cx, c.cy, SWP_NOMOVE));
        ASSERT_TRUE(GetClientRect(window, &client));
        EXPECT_EQ(client.right, c.client_w);
        EXPECT_EQ(client.bottom, c.client_h);
        DestroyWindow(window);
    }
}

TEST_F(WindowTest, FindWindowSeesThisAndOtherProcessesWindows) {
    register_class();
    HWND window = create();
    EXPECT_EQ(FindWindowA("KRVM", "Tilvex"), window);
    EXPECT_EQ(FindWindowA("KRVM", nullptr), window);
    EXPECT_EQ(FindWindowA(nullptr, "Tilvex"), window);
    EXPECT_EQ(FindWindowA("KRVM", "Other"), nullptr);
    char key[512];
    // The key names the lock for this pair of class and title. Acquiring it gives HostInstanceHeld
    // if it is taken, or a lock of 0 or more that the caller has to release.
    win32_instance_key("KRVM", "Tilvex", key, sizeof key);
    EXPECT_EQ(host_instance_acquire(key, nullptr, 0), HostInstanceHeld);  // the window holds the lock
    DestroyWindow(window);
    const int lock = host_instance_acquire(key, nullptr, 0);
    EXPECT_GE(lock, 0);  // and let it go
    host_instance_release(lock);

    // Plays another process that holds the lock. Our own window is destroyed by now, so the handle
    // found can only stand for a foreign one.
    headless_set_held_elsewhere(key, 1);
    HWND foreign = FindWindowA("KRVM", "Tilvex");
    EXPECT_NE(foreign, nullptr);
    RECT rect;
    EXPECT_FALSE(GetWindowRect(foreign, &rect));  // not ours to touch
    EXPECT_FALSE(DestroyWindow(foreign));
    EXPECT_EQ(FindWindowA("KRVM", "Gorvane"), nullptr);
}

// Looking and taking the lock are one step: between a search that finds nothing and the creation of
// the window, another copy already finds one.
TEST_F(WindowTest, FindingNoWindowClaimsItUntilTheWindowIsMade) {
    register_class();
    char key[512];
    win32_instance_key("KRVM", "Tilvex", key, sizeof key);
    // The search has a side effect: finding nothing, it takes the lock, as the next line shows.
    EXPECT_EQ(FindWindowA("KRVM", "Tilvex"), nullptr);
    EXPECT_EQ(host_instance_acquire(key, nullptr, 0), HostInstanceHeld);
    // A claim held by this process must not be mistaken for another copy's window, or the program
    // would find itself and never start.
    EXPECT_EQ(FindWindowA("KRVM", "Tilvex"), nullptr);  // still none for this process itself
    HWND window = create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(host_instance_acquire(key, nullptr, 0), HostInstanceHeld);  // the window took the claim over
    DestroyWindow(window);
    // The window holds the claim alone once it is made. Were the search still holding it too,
    // destroying the window would not free the lock.
    const int lock = host_instance_acquire(key, nullptr, 0);
    EXPECT_GE(lock, 0);
    host_instance_release(lock);

    // Claims for other titles are kept apart, and a reset gives them all back.
    EXPECT_EQ(FindWindowA("KRVM", "Tilvex"), nullptr);
    EXPECT_EQ(FindWindowA("KRVM", "Second"), nullptr);
    win32_reset();
    EXPECT_GE(host_instance_acquire(key, nullptr, 0), 0);
}

TEST_F(WindowTest, WithoutAnyLockTheWindowIsMadeAndStandardErrorSaysWhyOnce) {
    register_class();
    headless_set_instance_unavailable("/tmp/x: Permission denied");
    ::testing::internal::CaptureStderr();
    // The search and the creation both run without a lock here, but the explanation may be written
    // only once; the whole text is compared below, so a second line would fail.
    EXPECT_EQ(FindWindowA("KRVM", "Tilvex"), nullptr);
    HWND window = create();
    // Fetched before the assertion, which returns from the test when it fails and would leave
    // standard error captured.
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(said,
              "Tilvex: no single-instance lock can be taken, so a second copy is not kept out: "
              "/tmp/x: Permission denied\n");
    DestroyWindow(window);
}

TEST_F(WindowTest, IconResourceIsOneHandle) {
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(101));
    ASSERT_NE(icon, nullptr);
    // Loading the same resource again gives the same handle, not a new icon. An unknown number and
    // a null name both give null.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(101)), icon);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(102)), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, nullptr), nullptr);
}

struct BoxScript {
    int dispatched;
};
BoxScript box_script;

// Stands for the loop that runs while a message box is open: time passes and the waiting messages
// are dispatched, all inside MessageBoxA.
void play_box_loop(void*) {
    headless_advance_clock(100);
    box_script.dispatched += win32_dispatch_pending();
}

TEST_F(WindowTest, MessageBoxIsShownInUtf8AndTicksRunWhileItIsOpen) {
    register_class();
    HWND window = create();
    SetTimer(window, 1, 20, nullptr);
    // "エラー" and "bmpのロードに失敗しました。" in Shift-JIS.
    const char caption[] = "\x83\x47\x83\x89\x81\x5b";
    // Mixes one-byte and two-byte characters, and the pair 81 5B ends in the code of an ASCII
    // bracket, so a conversion that went byte by byte would spoil the text.
    const char text[] =
        "bmp\x82\xcc\x83\x8d\x81\x5b\x83\x68\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";
    box_script = BoxScript{0};
    headless_set_message_box_hook(play_box_loop, nullptr);
    EXPECT_EQ(MessageBoxA(window, text, caption, MB_ICONWARNING), IDOK);
    ASSERT_EQ(headless_message_box_count(), 1);
    EXPECT_STREQ(headless_message_box_caption(0), "エラー");
    EXPECT_STREQ(headless_message_box_text(0), "bmpのロードに失敗しました。");
    EXPECT_EQ(headless_message_box_icon(0), HostIconWarning);
    EXPECT_EQ(headless_message_box_owner(0), win32_host_window(window));
    // The hook moves the clock by 100 ms, five periods of the timer, but at most one tick waits,
    // so one is dispatched.
    EXPECT_EQ(box_script.dispatched, 1);
    EXPECT_EQ(count_of(WM_TIMER), 1);
    // Removed before the second box, which checks only the defaults: no owner gives 0 and MB_OK
    // alone gives no icon.
    headless_set_message_box_hook(nullptr, nullptr);
    MessageBoxA(nullptr, text, caption, MB_OK);
    EXPECT_EQ(headless_message_box_owner(1), 0);
    EXPECT_EQ(headless_message_box_icon(1), HostIconNone);
}

}  // namespace
