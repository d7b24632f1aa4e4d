// The kit's test fixture: the kit started on the headless host in a folder of its own, its draws recorded.
#pragma once

#include <cstdint>

#include "kit_folder_test.h"

// The kit started (title "KitTest"), drawing to the cleared back buffer.
class StartedKitTest : public KitFolderTest {
  protected:
    void SetUp() override;
    // The back buffer's pixel.
    uint16_t at(int x, int y) const;
    // Loads a file written into the folder under name (a game path with backslashes).
    int load(const char* game_path) const;
};
