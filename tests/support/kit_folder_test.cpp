/*
 * Puts each test in a folder of its own, with host and records reset before it runs.
 */
#include "kit_folder_test.h"

#include "host_headless.h"
#include "kit.h"
#include "kit_record.h"

void KitFolderTest::SetUp() {
    folder = working.emplace(prefix).path();
    std::filesystem::create_directory(folder / "image");
    headless_reset();
    kit_record_reset();
}

void KitFolderTest::TearDown() {
    kit_shutdown();
    kit_record_reset();
    // Last, so that the folder still exists while the kit shuts down.
    working.reset();
}

void KitFolderTest::start_kit(const char* title) {
    ASSERT_EQ(ChangeWindowMode(1), 0);
    ASSERT_EQ(kit_set_window_title(title), 0);
    ASSERT_EQ(kit_init(), 0);
    ASSERT_EQ(kit_set_draw_target(KitDrawTargetBack), 0);
}
