/*
 * Runs the host layer on its headless driver, where a test takes the place of the machine and the
 * user. The host_ calls are made as a program would make them, while the headless_ calls set up
 * the display, clock, events and locks beforehand or read back windows, frames and message boxes
 * afterwards. A wait that finds the queue empty runs the idle hook, which can push an event or
 * move the clock before the wait decides how it ends. All this state outlives a single test, so
 * the fixture resets it and starts the host anew each time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "host_headless.h"

namespace {
class Headless : public testing::Test {
  protected:
    void SetUp() override {
        // The reset has to come before host_init: if an earlier test had left the display switched
        // off, the start would fail.
        headless_reset();
        ASSERT_EQ(host_init(), 0);
    }
    void TearDown() override { host_quit(); }
};

// Settings and result of recording_hook in one place. The hook gets it as a bare pointer, so it
// must live as long as waits can still run the hook.
struct HookRecord {
    int calls = 0;
    int window = 0;
    uint64_t advance = 0;
    bool push_key = false;
};

// Counts the call, then does what the record asks for. With advance 0 and push_key false it does
// nothing else, which leaves the waiting call with an empty queue.
void recording_hook(void* context) {
    HookRecord* record = static_cast<HookRecord*>(context);
    ++record->calls;
    if (record->advance != 0) headless_advance_clock(record->advance);
    if (record->push_key) headless_push_key(record->window, 44, 'Z', 1, 0);
}
}  // namespace

TEST_F(Headless, InitFailsWithoutADisplay) {
    headless_set_display_available(0);
    EXPECT_EQ(host_init(), -1);
    EXPECT_STRNE(host_last_error(), "");
    // The reset brings the display back, so the next start succeeds and TearDown has a running
    // host to quit.
    headless_reset();
    EXPECT_EQ(host_init(), 0);
    EXPECT_STREQ(host_video_driver(), "headless");
}

TEST_F(Headless, EventsComeOutInOrderWithTheirCodes) {
    const int window = host_window_create("t", 0, 0, 64, 48);
    // The last two arguments are the down flag and the repeat flag.
    headless_push_key(window, 200, 0x26, 1, 0);
    headless_push_key(window, 200, 0x26, 1, 1);
    headless_push_key(window, 200, 0x26, 0, 1);  // a key up is never a repeat
    HostEvent focus{};
    focus.type = HostEventFocusLost;
    focus.window = window;
    headless_push_event(focus);

    const struct {
        int type;
        int repeat;
    } expected[] = {{HostEventKeyDown, 0}, {HostEventKeyDown, 1}, {HostEventKeyUp, 0}, {HostEventFocusLost, 0}};
    for (const auto& e : expected) {
        HostEvent event{};
        ASSERT_EQ(host_poll_event(&event), 1);
        EXPECT_EQ(event.type, e.type);
        EXPECT_EQ(event.repeat, e.repeat);
        EXPECT_EQ(event.window, window);
        // A focus event carries no key, so the codes are compared for the key events alone.
        if (e.type != HostEventFocusLost) {
            EXPECT_EQ(event.dik_code, 200);
            EXPECT_EQ(event.virtual_key, 0x26);
        }
    }
    // The four events pushed are used up, and a poll of the empty queue returns 0 at once.
    HostEvent event{};
    EXPECT_EQ(host_poll_event(&event), 0);
    EXPECT_EQ(host_ticks_ms(), 0u);  // polling never moves the clock
}

TEST_F(Headless, ClockMovesOnlyWhenTheProgramWaitsOrTheTestSaysSo) {
    EXPECT_EQ(host_ticks_ms(), 0u);
    headless_advance_clock(25);
    // 25 from the test and 200 from the sleep make 225; the negative sleep adds nothing and does
    // not turn the clock back.
    host_sleep_ms(200);
    host_sleep_ms(-5);
    EXPECT_EQ(host_ticks_ms(), 225u);
    HostEvent event{};
    EXPECT_EQ(host_wait_event(&event, 20), 0);  // timed out: the clock moves by the wait
    EXPECT_EQ(host_ticks_ms(), 245u);
    EXPECT_EQ(host_wait_event(&event, 0), 0);
    EXPECT_EQ(host_ticks_ms(), 245u);
}

TEST_F(Headless, IdleHookFeedsWaitsThatFindTheQueueEmpty) {
    const int window = host_window_create("t", 0, 0, 64, 48);
    HookRecord record;
    record.window = window;
    record.push_key = true;
    headless_set_idle_hook(recording_hook, &record);
    HostEvent event{};
    // The queue is empty, so the wait runs the hook once, finds the key it pushed and returns it.
    // Without the hook this unlimited wait would end in a close request.
    ASSERT_EQ(host_wait_event(&event, -1), 1);
    EXPECT_EQ(event.type, HostEventKeyDown);
    EXPECT_EQ(event.dik_code, 44);
    EXPECT_EQ(record.calls, 1);

    headless_push_key(window, 45, 'X', 1, 0);
    ASSERT_EQ(host_wait_event(&event, 50), 1);  // a pending event: no idle call, no time passes
    EXPECT_EQ(event.dik_code, 45);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(host_wait_event(&event, 0), 0);  // a zero wait is a poll
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(host_ticks_ms(), 0u);

    // A hook that only moves the clock: the timed wait ends at the later of its end and the hook's time.
    record.push_key = false;
    record.advance = 30;
    // From 0 the wait would end at 20, but the hook has already moved the clock to 30, so it stays
    // there. The next wait runs from 30 to 80; its hook call reaches just 60, and the clock is
    // then moved on to 80.
    EXPECT_EQ(host_wait_event(&event, 20), 0);
    EXPECT_EQ(host_ticks_ms(), 30u);
    EXPECT_EQ(host_wait_event(&event, 50), 0);
    EXPECT_EQ(host_ticks_ms(), 80u);
    EXPECT_EQ(record.calls, 3);
}

TEST_F(Headless, UnlimitedWaitWithNothingToDoAsksToClose) {
    HostEvent event{};
    EXPECT_EQ(host_wait_event(&event, -1), 0);  // no window: nothing to close
    const int first = host_window_create("a", 0, 0, 64, 48);
    const int second = host_window_create("b", 0, 0, 64, 48);
    ASSERT_NE(first, second);
    HookRecord record;
    // This record asks for nothing, so the hook is called but the queue stays empty. The wait then
    // makes up a close request, which lets a program's event loop end instead of hanging.
    headless_set_idle_hook(recording_hook, &record);
    ASSERT_EQ(host_wait_event(&event, -1), 1);
    EXPECT_EQ(event.type, HostEventCloseRequested);
    EXPECT_EQ(event.window, first);
    EXPECT_EQ(record.calls, 1);
    // The request goes to the first window still open, so with this one gone the second gets it.
    host_window_destroy(first);
    ASSERT_EQ(host_wait_event(&event, -1), 1);
    EXPECT_EQ(event.window, second);
}

TEST_F(Headless, WindowsKeepWhatTheProgramSet) {
    headless_set_desktop_size(1280, 1024);
    // Left, top, right and bottom. The outer size of a 720 x 480 window becomes 720 + 3 + 5 = 728
    // by 480 + 20 + 7 = 507, and centring uses that outer size: x = 276 and y = 258, the odd half
    // pixel dropped.
    headless_set_borders(3, 20, 5, 7);
    const int window = host_window_create("Tilvex", HostPositionCentred, HostPositionCentred, 720, 480);
    ASSERT_GT(window, 0);
    EXPECT_EQ(headless_window_count(), 1);
    EXPECT_EQ(headless_window_visible(window), 0);  // created hidden
    int x = 0, y = 0, w = 0, h = 0, left = 0, top = 0, right = 0, bottom = 0;
    host_window_position(window, &x, &y);
    EXPECT_EQ(x, (1280 - 728) / 2);
    EXPECT_EQ(y, (1024 - 507) / 2);
    host_window_borders(window, &left, &top, &right, &bottom);
    EXPECT_EQ(left + top + right + bottom, 35);
    EXPECT_EQ(top, 20);
    host_desktop_size(&w, &h);
    EXPECT_EQ(w, 1280);

    host_window_show(window);
    host_window_set_title(window, "ゴルヴァーン");
    const uint32_t icon[4] = {0xff000000, 0xffffffff, 0xffffffff, 0xff000000};
    EXPECT_EQ(headless_window_has_icon(window), 0);
    host_window_set_icon(window, icon, 2, 2);
    host_window_move(window, 10, 20);
    host_window_set_client_size(window, 640, 480);
    // A refused size leaves the window as it was, so 640 x 480 is still read back below.
    host_window_set_client_size(window, 0, 480);  // refused
    host_window_set_client_size(window, HostMaxWindowSide + 1, 480);
    EXPECT_EQ(headless_window_visible(window), 1);
    EXPECT_STREQ(headless_window_title(window), "ゴルヴァーン");
    EXPECT_EQ(headless_window_has_icon(window), 1);
    host_window_position(window, &x, &y);
    host_window_client_size(window, &w, &h);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    host_window_hide(window);
    EXPECT_EQ(headless_window_visible(window), 0);

    host_window_destroy(window);
    EXPECT_EQ(headless_window_count(), 0);
    EXPECT_EQ(headless_window_title(window), nullptr);
    // Creation returns 0 for a side that is zero, negative or over the limit, whichever of the two
    // it is. Real windows have numbers above 0.
    for (const int side : {0, -1, HostMaxWindowSide + 1, INT_MAX}) {
        EXPECT_EQ(host_window_create("bad", 0, 0, side, 10), 0);
        EXPECT_EQ(host_window_create("bad", 0, 0, 10, side), 0);
    }
}

TEST_F(Headless, FramesAreKeptAsRgbWhateverTheFormat) {
    const int window = host_window_create("t", 0, 0, 4, 2);
    // Before the first present there is no frame, and the size pointers may be null.
    EXPECT_EQ(headless_frame(window, nullptr, nullptr), nullptr);
    // 16-bit frame with a pitch wider than its row; the padding must not show.
    const uint16_t frame565[2][4] = {{0xf800, 0x07e0, 0x001f, 0xffff}, {0x0000, 0x8410, 0x0841, 0x1234}};
    // Three pixels take 6 of the 8 bytes in a row, so 0xffff and 0x1234 are padding. Reading on
    // without regard to the pitch would bring 0xffff in as the fourth pixel.
    ASSERT_EQ(host_window_present(window, frame565, 8, 3, 2, HostPixelsRgb565, 1), 0);
    int w = 0, h = 0;
    const uint32_t* pixels = headless_frame(window, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Each channel is widened by repeating its top bits below. In 0x8410 red is 16, giving 16 << 3
    // | 16 >> 2 = 0x84, and green is 32, giving 32 << 2 | 32 >> 4 = 0x82. Full channels thus reach
    // 0xff and not 0xf8.
    const uint32_t expected565[6] = {0xff0000, 0x00ff00, 0x0000ff, 0x000000, 0x848284, 0x080808};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pixels[i], expected565[i]) << i;

    // The top byte is dropped whatever it holds, and the kept frame takes on the new size of 2 x
    // 1.
    const uint32_t frame32[2] = {0xff123456, 0x00abcdef};
    ASSERT_EQ(host_window_present(window, frame32, 8, 2, 1, HostPixelsXrgb8888, 0), 0);
    pixels = headless_frame(window, &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(pixels[0], 0x123456u);
    EXPECT_EQ(pixels[1], 0xabcdefu);
    EXPECT_EQ(headless_frames_presented(window), 2);
    // Of the two presents, just the first passed 1 as its last argument and so waited for the
    // vertical blank.
    EXPECT_EQ(headless_vblank_waits(window), 1);

    EXPECT_EQ(host_window_present(window, frame32, 4, 2, 1, HostPixelsXrgb8888, 0), -1);  // pitch too small
    EXPECT_EQ(host_window_present(window, frame32, 8, 2, 1, 24, 0), -1);
    EXPECT_EQ(host_window_present(window + 1, frame32, 8, 2, 1, HostPixelsXrgb8888, 0), -1);
    // A width whose row would overflow the pitch check.
    EXPECT_EQ(host_window_present(window, frame32, 8, INT_MAX / 2, 1, HostPixelsXrgb8888, 0), -1);
    EXPECT_EQ(headless_frames_presented(window), 2);
}

TEST_F(Headless, MessageBoxesAreRecordedAndTheHookRunsWhileEachIsOpen) {
    // The hook sees the box it runs in already recorded.
    std::vector<int> seen;
    // The hook is a plain function pointer, so the lambda captures nothing and reaches the vector
    // through the context. It sees 1 in the first box and 2 in the second.
    headless_set_message_box_hook(
        [](void* context) { static_cast<std::vector<int>*>(context)->push_back(headless_message_box_count()); }, &seen);
    host_message_box(3, "エラー", "bmpのロードに失敗しました。", HostIconError);
    host_message_box(0, "a", "b", HostIconNone);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    ASSERT_EQ(headless_message_box_count(), 2);
    EXPECT_STREQ(headless_message_box_caption(0), "エラー");
    EXPECT_STREQ(headless_message_box_text(0), "bmpのロードに失敗しました。");
    EXPECT_EQ(headless_message_box_icon(0), HostIconError);
    EXPECT_EQ(headless_message_box_owner(0), 3);
    EXPECT_STREQ(headless_message_box_caption(1), "a");
    // An index past the last box gives null.
    EXPECT_EQ(headless_message_box_caption(2), nullptr);
    headless_reset();
    host_message_box(0, "c", "d", HostIconNone);
    EXPECT_EQ(seen.size(), 2u) << "a reset removes the hook";
}

TEST_F(Headless, InstanceLock) {
    // A result of 0 or more is a lock to be released later. The null reason of size 0 is for
    // callers that don't want the text.
    const int handle = host_instance_acquire("KRVM|Tilvex", nullptr, 0);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(host_instance_acquire("KRVM|Tilvex", nullptr, 0), HostInstanceHeld);
    const int other = host_instance_acquire("Gorvane", nullptr, 0);
    EXPECT_GE(other, 0);
    EXPECT_NE(other, handle);
    host_instance_release(handle);
    // The key can be taken again once its holder has released it.
    EXPECT_GE(host_instance_acquire("KRVM|Tilvex", nullptr, 0), 0);

    headless_set_held_elsewhere("Second", 1);
    EXPECT_EQ(host_instance_acquire("Second", nullptr, 0), HostInstanceHeld);
    headless_set_held_elsewhere("Second", 0);
    EXPECT_GE(host_instance_acquire("Second", nullptr, 0), 0);

    headless_set_instance_unavailable("no folder");
    // Filled beforehand, so that the later success can be seen to empty the text.
    char reason[32] = "x";
    EXPECT_EQ(host_instance_acquire("Third", reason, sizeof reason), HostInstanceUnavailable);
    EXPECT_STREQ(reason, "no folder");
    headless_set_instance_unavailable(nullptr);
    EXPECT_GE(host_instance_acquire("Third", reason, sizeof reason), 0);
    EXPECT_STREQ(reason, "");

    // With every lock slot taken, a new key is unavailable, never taken for another copy's.
    int result = 0;
    // Four locks are still held from above, so fewer than all slots are free. The loop stops at
    // the first refusal, and 64 tries must be enough to get there.
    for (int i = 0; i < 64 && result >= 0; ++i) {
        const std::string key = "key " + std::to_string(i);
        result = host_instance_acquire(key.c_str(), reason, sizeof reason);
    }
    EXPECT_EQ(result, HostInstanceUnavailable);
    EXPECT_STRNE(reason, "");

    // Locks whose handles were not kept are freed by the reset too.
    headless_reset();
    EXPECT_GE(host_instance_acquire("KRVM|Tilvex", nullptr, 0), 0);
}
