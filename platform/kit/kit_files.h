// The kit's file lookup: a game path is first sought in the archive named after its folder with the
// extension "DXA" beside that folder ("image\a.png" in "image.DXA" as "a.png"), then as a plain file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit_internal.h"

// A descriptor of the regular file at host_path, opened to read, and its size; for anything else, a FIFO or
// a device included (never waited on), KitFailed, or KitMissing when there is simply no such file, with the
// reason.
int kit_open_regular_file(const char* host_path, uint64_t* size, const char** reason);
// KitOk and a malloc'd *bytes (free with free()) of *size bytes; KitFailed, or KitMissing when there is no
// such file, with the reason.
int kit_read_game_file(const char* sjis_path, unsigned char** bytes, size_t* size, const char** reason);
// Which bytes a game path names now, so that a caller can tell whether they changed since it read them:
// an archive entry (an archive is read once and kept open) or a plain file, each by the identity and the
// time of change of the file it lies in. Equal stamps, the same bytes; found is 0 when the path names
// nothing.
struct KitFileStamp {
    int found;
    int in_archive;
    unsigned long long device;
    unsigned long long inode;
    long long size;
    long long changed_s;
    long long changed_ns;
};
KitFileStamp kit_game_file_stamp(const char* sjis_path);
bool kit_same_file_stamp(const KitFileStamp& a, const KitFileStamp& b);

// Where the "_a" companion of a game path lies ("image\a.png" -> "image\a_a.png"). KitOk, or KitFailed
// when it does not fit in out_size.
int kit_companion_path(const char* sjis_path, char* out, size_t out_size);
