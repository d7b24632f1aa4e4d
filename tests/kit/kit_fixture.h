// The kit's test fixtures: a started kit on the headless host in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "picture_files.h"

// A fresh folder as working directory and a fresh headless host; the kit not started.
class KitFolderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string log_text() const { return read_text_file(folder / "Log.txt"); }

    std::filesystem::path folder;
    std::filesystem::path previous_folder;
};

// The kit started (title "KitTest"), drawing to the cleared back buffer.
class KitTest : public KitFolderTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The back buffer's pixel.
    uint16_t at(int x, int y) const;
    // Loads a file written into the folder under name (a game path with backslashes).
    int load(const char* game_path) const;
};
