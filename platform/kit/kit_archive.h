// The kit's archives: ZIP files whose entries are read into memory, never extracted to disk.
#pragma once

#include <cstddef>

struct KitArchive;

// Opens an archive from a host path or from bytes the caller keeps alive while it is open.
// Null on failure, with the reason in *reason.
KitArchive* kit_archive_open_file(const char* host_path, const char** reason);
KitArchive* kit_archive_open_memory(const void* data, size_t size, const char** reason);
void kit_archive_close(KitArchive* archive);

enum KitArchiveResult {
    KitArchiveFound = 0,
    KitArchiveMissing = 1,  // no such entry
    KitArchiveFailed = -1,  // the entry exists but cannot be read (reason set)
};
// 1 when the archive holds the entry (named as for kit_archive_read), 0 otherwise.
int kit_archive_has(KitArchive* archive, const char* entry_utf8, const char* entry_sjis);
// Reads the entry named entry_utf8 (or, for archives written with the legacy code page, entry_sjis),
// letters in any case. On KitArchiveFound *bytes is malloc'd (free with free()) and holds *size bytes;
// an entry larger than max_bytes is refused.
int kit_archive_read(KitArchive* archive, const char* entry_utf8, const char* entry_sjis, size_t max_bytes,
                     unsigned char** bytes, size_t* size, const char** reason);
