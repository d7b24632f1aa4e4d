// What the kit's tests and the battle game's share: a fresh folder holding an empty image/ as the working
// directory, a fresh headless host and no kit records. start_kit starts the kit there. TearDown shuts the
// kit down and removes the folder; SetUp again starts afresh in a new one.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "files.h"

class KitFolderTest : public ::testing::Test {
  protected:
    explicit KitFolderTest(std::string prefix = "kit-test") : prefix(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;

    // The kit started windowed under this title, drawing to the back buffer.
    void start_kit(const char* title);
    std::string log_text() const { return read_text_file(folder / "Log.txt"); }

    std::filesystem::path folder;

  private:
    std::string prefix;
    std::optional<FreshWorkingFolder> working;
};
