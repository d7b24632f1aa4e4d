// Start-up and shut-down, the screen, presenting, messages, the keyboard and the log.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "files.h"
#include "host_headless.h"
#include "kit.h"
#include "kit_fixture.h"
#include "kit_record.h"
#include "pictures.h"
#include "text.h"

namespace {

using KitStartTest = KitFolderTest;

// Title and icon are set before kit_init, so the kit has to keep both until a window exists to
// carry them. Once the window is open, a new title must reach it at once, without another start.
TEST_F(KitStartTest, StartsAWindowTitledAndIconedAndLogsItsRun) {
    write_file(folder / "Log.txt", {'o', 'l', 'd'});
    EXPECT_EQ(ChangeWindowMode(1), 0);
    // 101 is the id of the one entry in the test program's program_resources, so the lookup at
    // start finds an icon.
    EXPECT_EQ(kit_set_window_icon_id(101), 0);
    // The title goes in as Shift-JIS bytes and is read back from the window and the log as UTF-8,
    // so this also checks the conversion.
    EXPECT_EQ(kit_set_window_title("\x83\x4b\x83\x8b"), 0);  // ガル
    ASSERT_EQ(kit_init(), 0);
    int window = kit_record_window();
    ASSERT_NE(window, 0);
    EXPECT_STREQ(headless_window_title(window), utf8(u8"ガル"));
    EXPECT_TRUE(headless_window_visible(window));
    EXPECT_TRUE(headless_window_has_icon(window));
    int w = 0, h = 0;
    host_window_client_size(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(kit_set_window_title("Later"), 0);
    EXPECT_STREQ(headless_window_title(window), "Later");
    EXPECT_EQ(kit_shutdown(), 0);
    EXPECT_EQ(headless_window_count(), 0);
    // The log is read after kit_shutdown because the shut-down line is among those looked for. The
    // three lines are searched for separately, so their order is not checked.
    const std::string log = log_text();
    EXPECT_EQ(log.find("old"), std::string::npos);
    for (const char* line : {"start: \"ガル\"\n", "video driver: headless\n", "shut-down\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    }
    // Started again in the same process, as a test does.
    ASSERT_EQ(kit_init(), 0);
    // Starting a kit that is already running is refused.
    EXPECT_EQ(kit_init(), -1);
}

TEST_F(KitStartTest, AnIconIdWithoutAResourceLeavesTheDefaultIcon) {
    // The setter accepts an id that has no resource. The miss shows up at kit_init, which logs it
    // and still starts.
    EXPECT_EQ(kit_set_window_icon_id(7), 0);
    ASSERT_EQ(kit_init(), 0);
    EXPECT_FALSE(headless_window_has_icon(kit_record_window()));
    EXPECT_NE(log_text().find("icon 7: no such resource"), std::string::npos);
}

// Both refusals must leave no window behind, and neither may stick: the same process goes on to
// start once the cause is gone.
TEST_F(KitStartTest, FailsWithoutADisplayOrWhenAnotherCopyRuns) {
    headless_set_display_available(0);
    EXPECT_EQ(kit_init(), -1);
    EXPECT_EQ(headless_window_count(), 0);
    EXPECT_NE(log_text().find("no display can be opened"), std::string::npos) << log_text();

    headless_set_display_available(1);
    kit_set_window_title("Gorvane");
    char key[256];
    // The key is asked for after the title is set because it depends on the title. That is why the
    // start as "Other" succeeds below while the key for "Gorvane" is still held.
    ASSERT_EQ(kit_record_instance_key(key, sizeof key), 0);
    headless_set_held_elsewhere(key, 1);
    EXPECT_EQ(kit_init(), -1);
    EXPECT_EQ(headless_window_count(), 0);
    EXPECT_NE(log_text().find("a window of the class \"Gorvane\" already exists"), std::string::npos) << log_text();
    // Another title is another class.
    kit_set_window_title("Other");
    EXPECT_EQ(kit_init(), 0);
}

TEST_F(KitStartTest, StartsAndSaysWhyWhenNoSingleInstanceLockCanBeTaken) {
    // A lock that cannot be taken differs from a lock that another copy holds: the first is logged
    // and the start goes on, the second ends it.
    headless_set_instance_unavailable("/run/user/1000: Permission denied");
    kit_set_window_title("Gorvane");
    ASSERT_EQ(kit_init(), 0);
    EXPECT_EQ(headless_window_count(), 1);
    const std::string log = log_text();
    EXPECT_NE(log.find("no single-instance lock can be taken, so a second copy is not kept out: "
                       "/run/user/1000: Permission denied\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("already exists"), std::string::npos) << log;
    EXPECT_EQ(kit_shutdown(), 0);
}

// Only a copy that goes on to run starts a new log; one that ends in kit_init adds its lines to the log
// there, which may be that of the copy that runs.
TEST_F(KitStartTest, ACopyThatDoesNotRunAddsToTheLogInsteadOfRewritingIt) {
    // Stands for the log of a copy that is still running. It must survive byte for byte at the
    // head of the file when this copy is refused.
    const std::string running = "start: \"Gorvane\"\nthe running copy's lines\n";
    kit_set_window_title("Gorvane");
    char key[256];
    ASSERT_EQ(kit_record_instance_key(key, sizeof key), 0);
    struct Case {
        const char* why;
        bool display;
        const char* added;
    } cases[] = {
        {"another copy runs", true, "a window of the class \"Gorvane\" already exists: another copy is running\n"},
        {"no display", false, "no display can be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Rewritten for each case, so lines added by the case before cannot satisfy the checks.
        write_file(folder / "Log.txt", Bytes(running.begin(), running.end()));
        headless_set_display_available(c.display ? 1 : 0);
        // The key is held in the second case too, yet the line expected there is the one about the
        // display.
        headless_set_held_elsewhere(key, 1);
        EXPECT_EQ(kit_init(), -1);
        const std::string log = log_text();
        // rfind with position 0 can match only at the start of the log, so this is a starts-with
        // test. The next search begins at running.size(), so the reason must come after the old
        // lines and not among them.
        EXPECT_EQ(log.rfind(running, 0), 0u) << log;
        EXPECT_NE(log.find(c.added, running.size()), std::string::npos) << log;
    }
    // The copy that runs writes anew.
    headless_set_display_available(1);
    headless_set_held_elsewhere(key, 0);
    ASSERT_EQ(kit_init(), 0);
    EXPECT_EQ(log_text().find("the running copy's lines"), std::string::npos);
}

TEST_F(KitStartTest, LinesAnotherCopyAddsWhileThisOneRunsAreKept) {
    ASSERT_EQ(kit_init(), 0);
    {
        // Opened for appending in a scope of its own, so that the line is flushed and the file
        // closed before the kit writes again.
        std::ofstream other(folder / "Log.txt", std::ios::app);
        other << "a refused copy's line\n";
    }
    kit_load_image("image\\missing.png", 0);
    const std::string log = log_text();
    const size_t added = log.find("a refused copy's line\n");
    ASSERT_NE(added, std::string::npos) << log;
    // The search starts at the other copy's line, so the kit's line must follow it. A kit that
    // wrote at an offset it remembered, and not at the present end of the file, would overwrite
    // that line and fail here.
    EXPECT_NE(log.find("picture image\\missing.png: no such file\n", added), std::string::npos) << log;
}

// No file may grow past 256 bytes (standard error, which the death test keeps in a file, stays short):
// the log fills up after a few lines.
[[noreturn]] void run_with_no_room_for_files() {
    // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets the
    // write fail with EFBIG, "File too large", which is the error the kit has to report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both 256, so the process cannot simply raise it again. This function
    // therefore runs in the child process of a death test, where the limit dies with it.
    const rlimit little{256, 256};
    setrlimit(RLIMIT_FSIZE, &little);
    kit_init();
    // Each missing picture logs at least 41 bytes ("picture image\missing0.png: no such file" and
    // a newline), so seven of them, 287 bytes, already pass the limit. The rest check that the
    // failure is not reported again.
    for (int i = 0; i < 20; ++i) {
        const std::string path = "image\\missing" + std::to_string(i) + ".png";
        kit_load_image(path.c_str(), 0);
    }
    kit_shutdown();
    // EXPECT_EXIT needs the statement to end the process itself. Code 0 is reached only if the kit
    // got through every call above with its log full.
    std::exit(0);
}

// The log cannot be opened (as in a folder that is not writable), or runs out of room: standard error says
// so once, and the kit runs on.
TEST_F(KitStartTest, ALogThatCannotBeWrittenIsSaidOnceOnStandardError) {
    // A folder with the log's name makes opening it for writing fail with "Is a directory",
    // whatever rights the user running the tests has.
    std::filesystem::create_directory(folder / "Log.txt");
    write_file(folder / "Log.txt" / "keep", {});  // a folder that is not empty stays in the way
    testing::internal::CaptureStderr();
    // The result is kept and checked after the capture ends. An ASSERT here could leave the test
    // with standard error still captured.
    const int started = kit_init();
    for (int i = 0; i < 3; ++i) kit_load_image("image\\missing.png", 0);
    kit_shutdown();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(started, 0);
    const std::string line = "Log.txt cannot be written: Is a directory\n";
    const size_t first = said.find(line);
    EXPECT_NE(first, std::string::npos) << said;
    // Searching again from one past the first match finds a second copy of the line if there is
    // one, so four or more failed log lines must give a single message.
    EXPECT_EQ(said.find(line, first + 1), std::string::npos) << said;

    // The folder has to go first, or the child would fail at opening the log and never run out of
    // room.
    std::filesystem::remove_all(folder / "Log.txt");
    // The pattern is anchored at both ends and its prefix cannot hold a newline, so the child's
    // whole standard error must be this one line.
    EXPECT_EXIT(run_with_no_room_for_files(), testing::ExitedWithCode(0),
                "^[^\n]*: Log.txt cannot be written: File too large\n$");
}

TEST_F(KitStartTest, BadArgumentsAndCallsBeforeStartFail) {
    std::string too_long(300, 'x');
    EXPECT_EQ(kit_set_window_title(nullptr), -1);
    EXPECT_EQ(kit_set_window_title(too_long.c_str()), -1);
    EXPECT_EQ(kit_set_window_icon_id(-1), -1);
    EXPECT_EQ(kit_set_window_icon_id(70000), -1);
    char keys[256];
    // A non-zero value is planted so that the check below can tell a cleared table from an
    // untouched one: the call fails before the start, but still reports the key as up.
    keys[44] = 9;
    EXPECT_EQ(kit_get_all_key_states(keys), -1);
    EXPECT_EQ(keys[44], 0);
    EXPECT_EQ(kit_clear_draw_target(), -1);
    EXPECT_EQ(kit_present_frame(), -1);
    EXPECT_EQ(kit_process_messages(), -1);
    EXPECT_EQ(kit_draw_formatted_text(0, 0, 0, "x"), -1);
    EXPECT_EQ(kit_shutdown(), -1);
    ASSERT_EQ(kit_init(), 0);
    EXPECT_EQ(kit_get_all_key_states(nullptr), -1);
    // Neither 0 nor -3 is a draw target. The first must also leave its reason in the log, which is
    // checked at the end.
    EXPECT_EQ(kit_set_draw_target(0), -1);
    EXPECT_EQ(kit_set_draw_target(-3), -1);
    // Lines from before the start are kept at the head of the new log.
    EXPECT_NE(log_text().find("window title missing"), std::string::npos) << log_text();
    EXPECT_NE(log_text().find("draw target 0 is neither"), std::string::npos);
}

using KitScreenTest = StartedKitTest;

TEST_F(KitScreenTest, PresentShowsTheBackBufferAndWaitsForTheVerticalBlank) {
    kit_clear_draw_target();
    EXPECT_EQ(kit_get_color(0, 0, 0), 0);
    EXPECT_EQ(kit_get_color(255, 255, 255), 0xffff);
    // Colours are packed as 5, 6 and 5 bits: red 255 becomes 31 << 11 = 0xf800, green 0 adds
    // nothing, and blue 128 >> 3 = 16 = 0x10, together 0xf810.
    EXPECT_EQ(kit_get_color(255, 0, 128), 0xf810);
    kit_draw_formatted_text(10, 10, kit_get_color(255, 255, 255), "Z");
    ASSERT_EQ(kit_present_frame(), 0);
    int window = kit_record_window();
    EXPECT_EQ(headless_vblank_waits(window), 1);
    int w = 0, h = 0;
    const uint32_t* frame = headless_frame(window, &w, &h);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const uint16_t* presented = kit_record_presented_frame();
    ASSERT_NE(presented, nullptr);
    int lit = 0;
    // Three copies are compared at each pixel: the 32-bit frame of the window, the 16-bit frame
    // the kit presented, and the back buffer. Their agreement shows that presenting copies the
    // back buffer and leaves its contents in place.
    for (int i = 0; i < w * h; ++i) {
        EXPECT_EQ(frame[i], kit_record_rgb(presented[i]));
        EXPECT_EQ(presented[i], kit_record_back_buffer()[i]);
        lit += frame[i] != 0;
    }
    // Without this, the loop would pass just as well on three black screens.
    EXPECT_GT(lit, 5);
    // Presenting moves the pending draws to the records of the frame shown, so the text is now
    // counted there and nothing is pending.
    ASSERT_EQ(kit_record_count(), 1);
    EXPECT_EQ(kit_record_pending_count(), 0);
    // Clearing fills the back buffer with black.
    kit_clear_draw_target();
    for (int i = 0; i < w * h; ++i) ASSERT_EQ(kit_record_back_buffer()[i], 0);
}

// The front buffer is what the window shows: a repaint shows the frame last presented whatever the back
// buffer holds since, and drawing to the front lands on that frame.
TEST_F(KitScreenTest, RepaintsAndFrontDrawsSeeTheFrameLastPresented) {
    write_file(folder / "image/r.png", make_png(4, 4, solid(4, 4, 0xffff0000)));
    write_file(folder / "image/g.png", make_png(4, 4, solid(4, 4, 0xff00ff00)));
    const int red = load("image\\r.png"), green = load("image\\g.png");
    ASSERT_GE(red, 0);
    ASSERT_GE(green, 0);
    const int window = kit_record_window();
    // The steps build on each other: each starts with the buffers and the draw target that the
    // ones before it left, so they cannot be reordered or run alone.
    struct Step {
        const char* what;
        void (*act)(int red, int green);
        // The pictures are 4 pixels wide, so one drawn at x = 0 never touches x = 10. The two
        // points can therefore tell a presented picture from one drawn on the front.
        uint32_t shown_0, shown_10;  // repainted at (0, 0) and (10, 0)
        uint16_t back_0;             // the back buffer at (0, 0)
    } steps[] = {
        {"red presented", [](int r, int) { kit_draw_image(0, 0, r, 1), kit_present_frame(); }, 0xff0000, 0, 0xf800},
        {"back drawn over after a present", [](int, int g) { kit_present_frame(), kit_draw_image(0, 0, g, 1); },
         0xff0000, 0, 0x07e0},
        {"back cleared", [](int, int) { kit_clear_draw_target(); }, 0xff0000, 0, 0},
        {"front drawn on", [](int, int g) { kit_set_draw_target(KitDrawTargetFront), kit_draw_image(10, 0, g, 1); },
         0xff0000, 0x00ff00, 0},
        {"front cleared", [](int, int) { kit_clear_draw_target(); }, 0, 0, 0},
        {"green presented",
         [](int, int g) { kit_set_draw_target(KitDrawTargetBack), kit_draw_image(0, 0, g, 1), kit_present_frame(); },
         0x00ff00, 0, 0x07e0},
        {"front drawn on after a present",
         [](int r, int) { kit_present_frame(), kit_set_draw_target(KitDrawTargetFront), kit_draw_image(10, 0, r, 1); },
         0x00ff00, 0xff0000, 0x07e0},
        {"front cleared after a present", [](int, int) { kit_present_frame(), kit_clear_draw_target(); }, 0, 0, 0x07e0},
        {"back cleared after a present",
         [](int, int) { kit_set_draw_target(KitDrawTargetBack), kit_present_frame(), kit_clear_draw_target(); },
         0x00ff00, 0, 0},
    };
    // Take the second step: red is presented again, then green is drawn on the back buffer. The
    // repaint must still show 0xff0000 at (0, 0), while the back buffer there holds green, 0x07e0.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act(red, green);
        // A repaint request makes the window draw its frame again without a present, which would
        // itself copy the back buffer and hide a mix-up of the two.
        HostEvent exposed{};
        exposed.type = HostEventExposed;
        exposed.window = window;
        headless_push_event(exposed);
        ASSERT_EQ(kit_process_messages(), 0);
        int w = 0, h = 0;
        const uint32_t* frame = headless_frame(window, &w, &h);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame[0], step.shown_0);
        EXPECT_EQ(frame[10], step.shown_10);
        EXPECT_EQ(kit_record_rgb(kit_record_presented_frame()[0]), step.shown_0);
        EXPECT_EQ(kit_record_rgb(kit_record_presented_frame()[10]), step.shown_10);
        EXPECT_EQ(kit_record_back_buffer()[0], step.back_0);
    }
}

// The same text is drawn twice. The first time it must leave the top 20 rows of the back buffer
// black; the second, with the back as target, shows that it does light pixels there.
TEST_F(KitStartTest, TheFrontScreenIsTheTargetRightAfterStart) {
    ASSERT_EQ(kit_init(), 0);
    kit_draw_formatted_text(0, 0, 0xffff, "W");
    for (int i = 0; i < KitScreenWidth * 20; ++i) ASSERT_EQ(kit_record_back_buffer()[i], 0);
    kit_set_draw_target(KitDrawTargetBack);
    kit_draw_formatted_text(0, 0, 0xffff, "W");
    int lit = 0;
    for (int i = 0; i < KitScreenWidth * 20; ++i) lit += kit_record_back_buffer()[i] != 0;
    EXPECT_GT(lit, 5);
}

using KitInputTest = StartedKitTest;

// Reads one key from a fresh copy of the table; dik must lie in 0 to 255. Queued key events do not
// show here until kit_process_messages has taken them in.
char key_state(int dik) {
    char keys[256];
    EXPECT_EQ(kit_get_all_key_states(keys), 0);
    return keys[dik];
}

TEST_F(KitInputTest, KeysByScanCodeAndHeldKeysGoUpWhenTheFocusGoes) {
    const int window = kit_record_window();
    headless_push_key(window, 44, 'Z', 1, 0);
    headless_push_key(window, 208, 0x28, 1, 0);
    ASSERT_EQ(kit_process_messages(), 0);
    EXPECT_EQ(key_state(44), 1);
    EXPECT_EQ(key_state(208), 1);
    EXPECT_EQ(key_state(45), 0);
    // Only one of the two held keys is released, to show that a key-up leaves the others down.
    headless_push_key(window, 208, 0x28, 0, 0);
    kit_process_messages();
    EXPECT_EQ(key_state(208), 0);
    EXPECT_EQ(key_state(44), 1);

    for (int losing : {HostEventFocusLost, HostEventMinimised}) {
        SCOPED_TRACE(losing);
        // Pressed anew in each round, since the round before ended with the key up.
        headless_push_key(window, 44, 'Z', 1, 0);
        HostEvent event{};
        event.type = losing;
        event.window = window;
        headless_push_event(event);
        // The focus or the window comes back in the same batch. Otherwise kit_process_messages
        // would sleep, waiting for the return, as the tests of the inactive window below show.
        event.type = losing == HostEventFocusLost ? HostEventFocusGained : HostEventRestored;
        headless_push_event(event);
        ASSERT_EQ(kit_process_messages(), 0);
        EXPECT_EQ(key_state(44), 0);  // no key-up came, and none will
    }
}

// Each wait of the kit wakes the headless host's idle hook once; the script answers every wait with one
// event: a key or a repaint request until the last, which brings the window back or closes it.
struct IdleScript {
    int calls = 0;
    // The members are filled by position as {calls, wake_after, wake_with, window}, so their order
    // matters to the tests that build a script.
    int wake_after = 0;
    int wake_with = 0;
    int window = 0;
};

void idle(void* context) {
    IdleScript& script = *static_cast<IdleScript*>(context);
    ++script.calls;
    HostEvent event{};
    event.window = script.window;
    // Tested before the parity, and calls counts from 1. With wake_after 25, calls 1 to 23 send 12
    // keys on the odd numbers, calls 2 to 24 send 12 repaints on the even ones, and call 25 sends
    // wake_with instead of a key.
    if (script.calls == script.wake_after) {
        event.type = script.wake_with;
    } else if (script.calls % 2 == 0) {
        event.type = HostEventExposed;
    } else {
        event.type = HostEventKeyDown;
        event.dik_code = 44;
    }
    headless_push_event(event);
}

TEST_F(KitInputTest, WhileInactiveMessagesSleepUntilEachEventArrives) {
    struct Case {
        int leave, back;
        int result;
    } cases[] = {
        {HostEventFocusLost, HostEventFocusGained, 0},
        {HostEventMinimised, HostEventRestored, 0},
        {HostEventFocusLost, HostEventCloseRequested, -1},
    };
    // The cases share one window, so the one that closes it has to come last.
    const int window = kit_record_window();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave);
        IdleScript script{0, 25, c.back, window};
        headless_set_idle_hook(idle, &script);
        HostEvent event{};
        event.type = c.leave;
        event.window = window;
        headless_push_event(event);
        const uint64_t started = host_ticks_ms();
        // The count runs on through the cases, so each one measures its own repaints as a
        // difference.
        const int presents = headless_frames_presented(window);
        EXPECT_EQ(kit_process_messages(), c.result);
        // One wait per event, none timed out, and nothing polled in between.
        EXPECT_EQ(script.calls, 25);
        // The clock has not moved, so no wait ran to a time-out.
        EXPECT_EQ(host_ticks_ms(), started);
        // The 12 repaint requests showed the window again; the 12 key presses reached no game.
        EXPECT_EQ(headless_frames_presented(window) - presents, 12);
        EXPECT_EQ(key_state(44), 0);
        // The hook points at a script local to this round, so it must be taken off before the
        // script goes out of scope.
        headless_set_idle_hook(nullptr, nullptr);
    }
    EXPECT_EQ(kit_process_messages(), -1);  // closed stays closed
}

TEST_F(KitInputTest, AnInactiveWaitHasNoTimeLimit) {
    // Nothing ever arrives: the headless host answers an unlimited wait by closing the window, where a
    // timed wait would time out and be asked again.
    const int window = kit_record_window();
    IdleScript script{0, 0, 0, window};
    // This hook counts the wait but pushes no event, so nothing can end the inactivity from
    // outside.
    headless_set_idle_hook([](void* context) { ++static_cast<IdleScript*>(context)->calls; }, &script);
    HostEvent event{};
    event.type = HostEventMinimised;
    event.window = window;
    headless_push_event(event);
    EXPECT_EQ(kit_process_messages(), -1);
    // A single call means that the kit asked once, without a limit, and did not wait in slices.
    EXPECT_EQ(script.calls, 1);
    EXPECT_EQ(host_ticks_ms(), 0u);
    headless_set_idle_hook(nullptr, nullptr);
}

// Events of no window in particular are the kit's too, also those queued before it had a window; those of
// another window are not.
TEST_F(KitStartTest, EventsOfNoWindowReachTheNextSnapshotAndClosingEndsMessages) {
    // Window 0 marks an event of no window in particular. These are queued before the start and
    // must outlast it, while the key sent to window 99 must be dropped.
    headless_push_key(0, 1, 0x1B, 1, 0);
    headless_push_key(0, 62, 0x71, 1, 0);
    headless_push_key(99, 44, 'Z', 1, 0);
    ASSERT_EQ(kit_init(), 0);
    // kit_init does not take in the queue: the key turns up only after the first
    // kit_process_messages.
    EXPECT_EQ(key_state(1), 0);
    kit_process_messages();
    EXPECT_EQ(key_state(1), 1);
    EXPECT_EQ(key_state(62), 1);
    EXPECT_EQ(key_state(44), 0);
    headless_push_key(0, 1, 0x1B, 0, 0);
    kit_process_messages();
    EXPECT_EQ(key_state(1), 0);
    EXPECT_EQ(key_state(62), 1);
    // The event's window stays 0 from the empty braces, so this close request names no window and
    // still has to end the messages.
    HostEvent close{};
    close.type = HostEventCloseRequested;
    headless_push_event(close);
    EXPECT_EQ(kit_process_messages(), -1);
}

}  // namespace

namespace {

struct Presents {
    std::vector<int> frames;
    std::vector<int> records;
};

// Called from within kit_present_frame. It notes how many records the frame has at that moment,
// which shows whether the draws are already filed under the frame when the hook runs.
void on_present(int frame, void* context) {
    auto& seen = *static_cast<Presents*>(context);
    seen.frames.push_back(frame);
    seen.records.push_back(kit_record_count());
}

TEST_F(KitScreenTest, ThePresentHookSeesEachFramesDrawsInOrder) {
    Presents seen;
    kit_set_present_hook(on_present, &seen);
    kit_draw_formatted_text(1, 2, 0, "a");
    // The handle -1 names no picture. The draw fails, but it is still recorded, with -1 as its
    // result.
    kit_draw_image(3, 4, -1, 1);
    kit_present_frame();
    ASSERT_EQ(kit_record_count(), 2);
    EXPECT_EQ(kit_record_at(0)->kind, KitDrawText);
    EXPECT_EQ(kit_record_at(1)->kind, KitDrawPicture);
    EXPECT_EQ(kit_record_at(1)->result, -1);
    // One past the last record gives null.
    EXPECT_EQ(kit_record_at(2), nullptr);
    kit_present_frame();
    EXPECT_EQ(seen.frames, (std::vector<int>{1, 2}));
    // The second frame had no draws and counts 0, so the records belong to a single frame and do
    // not pile up over presents.
    EXPECT_EQ(seen.records, (std::vector<int>{2, 0}));
    // The hook holds the address of the local seen, so it is removed before the test returns.
    kit_set_present_hook(nullptr, nullptr);
}

}  // namespace
