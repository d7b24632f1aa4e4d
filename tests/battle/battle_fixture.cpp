/*
 * Runs the game without a screen, a real wait or a player, and turns what it drew into comparable
 * values. The set-up writes the pictures, switches on recording, seeds the generator and puts a
 * counter in place of Sleep. A scripted run then hooks the kit's present: after each frame the
 * hook stores the draws and sends the keys for the next one, until Esc or a window close ends the
 * body. The sleep counters and the held keys are shared by the whole file, so they must be reset
 * for each test.
 */
#include "battle_fixture.h"

#include <cstring>
#include <ostream>

#include "bmp_files.h"
#include "files.h"
#include "gorvane_pictures.h"
#include "host_headless.h"
#include "kit.h"
#include "kit_record.h"
#include "start_up.h"
#include "winbase.h"

namespace {
int sleeps = 0;
unsigned slept_ms = 0;
// Stays -1 until the first sleep, which tells "never slept" from "slept with nothing drawn".
int pending_at_sleep = -1;
void count_sleep(DWORD milliseconds) {
    ++sleeps;
    slept_ms += milliseconds;
    pending_at_sleep = kit_record_pending_count();
}

// Copies the record into a Draw with its own string, so the result stays valid after the kit's
// records are cleared or replaced.
Draw draw_of(const KitDrawRecord& record) {
    if (record.kind == KitDrawPicture) return picture(record.x, record.y, record.path);
    return text(record.x, record.y, record.text);
}

// Borrows the caller's keys and result through pointers, so it must not outlive the run_frames
// call that made it.
struct Script {
    const std::vector<std::vector<int>>* keys;
    int frame_limit;
    GameRun* run;
};

// Keys this fixture sent down and has not sent up since.
bool keys_held[256];

// Frames are counted from the start of this run: the kit counts them from kit_init.
void after_present(int, void* context) {
    Script& script = *static_cast<Script*>(context);
    script.run->frames.push_back(presented_draws());
    // The count after a present is also the index of the next key set, since keys[0] was sent
    // before the body began. With three sets, keys[1] and keys[2] follow frames 1 and 2, and Esc
    // follows frame 3.
    const int frame = static_cast<int>(script.run->frames.size());
    // Read while the game is running, because the window may be gone once the body has returned.
    if (frame == 1) script.run->window_title = headless_window_title(kit_record_window());
    // Tested before the script, so the limit ends the run even when key sets remain.
    if (frame >= script.frame_limit) {
        close_window();
    } else if (frame < static_cast<int>(script.keys->size())) {
        hold_keys((*script.keys)[frame]);
    } else {
        hold_keys({KeyEsc});
    }
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const Draw& draw) {
    return out << (draw.picture ? "picture " : "text ") << '(' << draw.x << ", " << draw.y << ") \"" << draw.what
               << '"';
}

Draw picture(int x, int y, const std::string& path) { return Draw{true, x, y, path}; }
Draw text(int x, int y, const std::string& utf8) { return Draw{false, x, y, utf8}; }

std::vector<Draw> take_pending_draws() {
    std::vector<Draw> draws;
    for (int i = 0; i < kit_record_pending_count(); ++i) draws.push_back(draw_of(*kit_record_pending_at(i)));
    // Must follow the copying above. It also makes a second call return just the draws made in
    // between.
    kit_record_clear_pending();
    return draws;
}

int pending_texts_not_in(int colour) {
    int count = 0;
    for (int i = 0; i < kit_record_pending_count(); ++i) {
        const KitDrawRecord& record = *kit_record_pending_at(i);
        if (record.kind == KitDrawText && record.colour != colour) ++count;
    }
    return count;
}

std::vector<Draw> presented_draws() {
    std::vector<Draw> draws;
    for (int i = 0; i < kit_record_count(); ++i) draws.push_back(draw_of(*kit_record_at(i)));
    return draws;
}

void hold_keys(const std::vector<int>& dik_codes) {
    bool wanted[256] = {};
    for (int code : dik_codes) {
        if (code > 0 && code < 256) wanted[code] = true;
    }
    // A key sent down again stays down; the kit may have let go of keys since (a new start does).
    const int window = kit_record_window();
    for (int code = 1; code < 256; ++code) {
        // Wanted keys get a down event, and keys this fixture held before get an up event if no
        // longer wanted. Going from Z to Down therefore sends one of each, and other keys get no
        // event.
        if (wanted[code] || keys_held[code]) headless_push_key(window, code, 0, wanted[code] ? 1 : 0, 0);
        keys_held[code] = wanted[code];
    }
}

void close_window() {
    HostEvent close{};
    close.type = HostEventCloseRequested;
    close.window = kit_record_window();
    headless_push_event(close);
}

int sleep_calls() { return sleeps; }
unsigned sleep_total_ms() { return slept_ms; }
int draws_before_last_sleep() { return pending_at_sleep; }

// The buffer is stored row by row, so x and y must both lie on the screen.
uint32_t back_buffer_pixel(int x, int y) { return kit_record_rgb(kit_record_back_buffer()[y * KitScreenWidth + x]); }

void replace_picture(const char* target, const char* source) {
    // Resolved against the current directory, so this works while the test's folder is the working
    // one. The source file must exist, or copy_file throws.
    const std::filesystem::path image = std::filesystem::current_path() / "image";
    std::filesystem::copy_file(image / std::filesystem::path(source), image / std::filesystem::path(target),
                               std::filesystem::copy_options::overwrite_existing);
}

GameFolderTest::GameFolderTest() : KitFolderTest("gorvane-test") {}

void GameFolderTest::SetUp() {
    KitFolderTest::SetUp();
    // A new host starts with no keys down. Stale entries would send key-up events for keys it
    // never saw pressed.
    std::memset(keys_held, 0, sizeof keys_held);
    // 2x2, a shade of its own for each, never black (black is transparent).
    uint32_t shade = 0x10;
    for (const std::string& name : gorvane_picture_names()) {
        // The low byte tells the pictures apart: the first is 0x408010, the second 0x408018, and
        // so on.
        write_file(folder / "image" / name, make_bmp(2, 2, solid(2, 2, 0x408000 | shade)));
        shade += 8;
    }
    kit_record_enable(1);
    // A C runtime generator that was never seeded behaves as if seeded with 1, which stands in for
    // a fresh process.
    crt_srand(1);
    sleeps = 0;
    slept_ms = 0;
    pending_at_sleep = -1;
    winbase_set_sleep_function(count_sleep);
}

void GameFolderTest::TearDown() {
    winbase_set_sleep_function(nullptr);
    KitFolderTest::TearDown();
}

void LoadedGameTest::SetUp() {
    GameFolderTest::SetUp();
    // If the kit fails to start, this returns at once and the loading below is skipped.
    ASSERT_NO_FATAL_FAILURE(start_kit("Gorvane"));
    load_pictures_and_tables(&images, enemy_table, &text_colour);
    kit_record_clear_pending();
}

GameRun run_frames(const std::vector<std::vector<int>>& keys, int frame_limit, const std::function<int()>& body) {
    GameRun run;
    Script script{&keys, frame_limit, &run};
    kit_set_present_hook(after_present, &script);
    // Sent before the body starts, so that the message pass during start-up already sees the first
    // frame's keys.
    if (!keys.empty()) hold_keys(keys[0]);
    run.exit_code = body();
    // The hook holds a pointer to the local script, so it has to be removed before this function
    // returns.
    kit_set_present_hook(nullptr, nullptr);
    return run;
}

GameRun run_game(const std::vector<std::vector<int>>& keys, int frame_limit) {
    return run_frames(keys, frame_limit, [] {
        // WinMain takes a writable command line, which a string literal cannot supply in C++.
        static char command_line[] = "";
        return WinMain(nullptr, nullptr, command_line, SW_SHOW);
    });
}
