/*
 * Starts the kit on top of the folder fixture and gives tests short ways to load pictures and read
 * back pixels.
 */
#include "kit_fixture.h"

#include "kit.h"
#include "kit_record.h"

void StartedKitTest::SetUp() {
    KitFolderTest::SetUp();
    // A fatal failure inside start_kit leaves only that function; this wrapper ends SetUp too, so
    // recording is not switched on for a kit that did not start.
    ASSERT_NO_FATAL_FAILURE(start_kit("KitTest"));
    kit_record_enable(1);
}

uint16_t StartedKitTest::at(int x, int y) const { return kit_record_back_buffer()[y * KitScreenWidth + x]; }

int StartedKitTest::load(const char* game_path) const { return kit_load_image(game_path, 0); }
