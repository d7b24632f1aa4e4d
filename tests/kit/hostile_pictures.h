// A folder where every picture Gorvane loads is hostile: kilobytes on disk, megapixels or megabytes once
// unpacked.
#pragma once

#include <filesystem>
#include <vector>

// Fills folder/image and folder/image.DXA with a hostile file for every one of Gorvane's pictures, each
// kilobytes: what each name holds, in the order of the names. The archive holds the first twelve names, so
// that those plain files are never read.
enum class Hostile {
    ArchiveBomb,      // an archive entry of 64 MiB of zeros
    HugeRuns,         // 8192 x 8192, a run for every pixel
    ManyRuns,         // 2896 x 2896 (the largest square a picture may be), a run for every pixel
    Scans,            // a JPEG of a thousand scans
    RunsByCompanion,  // a plain picture whose alpha companion makes a run of every pixel
    Plain,            // a plain picture of 2896 x 2896: three of them fill what the pictures may hold
};
std::vector<Hostile> write_hostile_gorvane_folder(const std::filesystem::path& folder);
