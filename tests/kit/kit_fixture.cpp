#include "kit_fixture.h"

#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host_headless.h"
#include "kit.h"
#include "kit_record.h"

void KitFolderTest::SetUp() {
    previous_folder = std::filesystem::current_path();
    char pattern[] = "/tmp/kit-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    std::filesystem::create_directory(folder / "image");
    std::filesystem::current_path(folder);
    headless_reset();
    kit_record_reset();
}

void KitFolderTest::TearDown() {
    kit_shutdown();
    kit_record_reset();
    std::filesystem::current_path(previous_folder);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void KitTest::SetUp() {
    KitFolderTest::SetUp();
    ASSERT_EQ(ChangeWindowMode(1), 0);
    ASSERT_EQ(kit_set_window_title("KitTest"), 0);
    ASSERT_EQ(kit_init(), 0);
    ASSERT_EQ(kit_set_draw_target(KitDrawTargetBack), 0);
    kit_record_enable(1);
}

void KitTest::TearDown() { KitFolderTest::TearDown(); }

uint16_t KitTest::at(int x, int y) const { return kit_record_back_buffer()[y * KitScreenWidth + x]; }

int KitTest::load(const char* game_path) const { return kit_load_image(game_path, 0); }
