// Picture files of every format and archives, made in memory for the kit's tests, and the hostile ones
// (pictures that decode to far more than their size on disk, scan-laden JPEGs, archive bombs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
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
// A ZIP archive of (name, bytes) entries, deflated (or packed by another of libzip's methods).
Bytes make_zip(const std::vector<std::pair<std::string, Bytes>>& entries, int method = 8);
std::string read_text_file(const std::filesystem::path& path);

// UTF-8 literals (char8_t in C++20) as plain chars.
inline const char* utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Pixel helpers.
Pixels solid(int w, int h, uint32_t argb);
inline uint16_t rgb565(int r, int g, int b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// ---- hostile files: kilobytes on disk, megapixels or megabytes once unpacked --------------------------
// A PNG of 1-bit palette pixels, first and second (0xAARRGGBB) by turns along each row: kilobytes for
// millions of pixels, and with two kinds of pixel (opaque and blended, say) one run for each pixel.
Bytes make_png_two_tone(int w, int h, uint32_t first, uint32_t second);
// A progressive grey JPEG (every coefficient 0) of one DC scan followed by ac_scans copies of the same AC
// scan, each a few bytes: a run of end-of-bands over all blocks.
Bytes make_progressive_jpeg(int w, int h, int ac_scans);
// An archive entry as it is stored: its packing (0 stored, 8 deflated, 12 bzip2), the CRC and size of
// what it unpacks to, and the packed bytes. The sizes in the headers may be set to lie.
struct RawZipEntry {
    std::string name;
    uint16_t method;
    uint32_t crc;
    uint32_t size;
    Bytes packed;
};
RawZipEntry deflated_zeros(const std::string& name, size_t count);
Bytes make_raw_zip(const std::vector<RawZipEntry>& entries);

// Gorvane's picture files by name in its "image" folder (UTF-8), in the order it loads them: the 22 it keeps,
// then the three the shop and the church load in every frame.
const std::vector<std::string>& gorvane_picture_names();
// Fills folder/image and folder/image.DXA with a hostile file for every one of them, each kilobytes: what
// each name holds, in the order of the names. The archive holds the first twelve names, so that those plain
// files are never read.
enum class Hostile {
    ArchiveBomb,      // an archive entry of 64 MiB of zeros
    HugeRuns,         // 8192 x 8192, a run for every pixel
    ManyRuns,         // 2896 x 2896 (the largest square a picture may be), a run for every pixel
    Scans,            // a JPEG of a thousand scans
    RunsByCompanion,  // a plain picture whose alpha companion makes a run of every pixel
    Plain,            // a plain picture of 2896 x 2896: three of them fill what the pictures may hold
};
std::vector<Hostile> write_hostile_gorvane_folder(const std::filesystem::path& folder);
