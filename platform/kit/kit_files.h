// The kit's file lookup: a game path is first sought in the archive named after its folder with the
// extension "DXA" beside that folder ("image\a.png" in "image.DXA" as "a.png"), then as a plain file.
#pragma once

#include <cstddef>

// 0 and a malloc'd *bytes (free with free()) of *size bytes; -1 with the reason in *reason.
// A missing file gives -1 with *missing set to 1, so callers can tell it from a damaged one.
int kit_read_game_file(const char* sjis_path, unsigned char** bytes, size_t* size, const char** reason,
                       int* missing);
// Where the "_a" companion of a game path lies ("image\a.png" -> "image\a_a.png"). 0, or -1 when it does
// not fit in out_size.
int kit_companion_path(const char* sjis_path, char* out, size_t out_size);
