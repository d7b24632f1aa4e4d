// Shared helpers of the kit's tests: picture files of every format made in memory, archives, and a
// started kit on the headless host in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;
using Pixels = std::vector<uint32_t>;  // 0xAARRGGBB, top row first

Bytes make_png(int w, int h, const Pixels& pixels);                   // 8-bit RGBA
Bytes make_bmp(int w, int h, const Pixels& pixels);                   // 24-bit, bottom-up
Bytes make_tga(int w, int h, const Pixels& pixels, bool run_length);  // 32-bit, top-left origin
Bytes make_bgra(int w, int h, const Pixels& pixels);
Bytes make_dds_rgba(int w, int h, const Pixels& pixels);  // uncompressed A8R8G8B8
// A DDS header for w x h of the given four-character code, followed by the blocks as given.
Bytes make_dds_blocks(int w, int h, const char* fourcc, const Bytes& blocks);
// 16x8: left half red, right half blue.
Bytes jpeg_red_blue();

void write_file(const std::filesystem::path& path, const Bytes& bytes);
// A ZIP archive of (name, bytes) entries, deflated.
Bytes make_zip(const std::vector<std::pair<std::string, Bytes>>& entries);
std::string read_text_file(const std::filesystem::path& path);

// UTF-8 literals (char8_t in C++20) as plain chars.
inline const char* utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Pixel helpers.
Pixels solid(int w, int h, uint32_t argb);
inline uint16_t rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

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
