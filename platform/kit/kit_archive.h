// The kit's archives: ZIP files whose entries are read into memory, never extracted to disk.
#pragma once

#include <cstddef>

#include "kit_internal.h"

struct KitArchive;

// Opens an archive from a host path, or from bytes the caller keeps alive while it is open, into *archive:
// KitOk, or KitFailed (KitMissing when there is no such file) with the reason.
int kit_archive_open_file(const char* host_path, KitArchive** archive, const char** reason);
int kit_archive_open_memory(const void* data, size_t size, KitArchive** archive, const char** reason);
void kit_archive_close(KitArchive* archive);

// 1 when the archive holds the entry (named as for kit_archive_read), 0 otherwise.
int kit_archive_has(KitArchive* archive, const char* entry_utf8, const char* entry_sjis);
// Reads the entry named entry_utf8 (or, for archives written with the legacy code page, entry_sjis),
// letters in any case: KitOk and a malloc'd *bytes (free with free()) of *size bytes; KitMissing when there
// is no such entry, KitFailed when it cannot be read, each with the reason. An entry larger than max_bytes
// is refused.
int kit_archive_read(KitArchive* archive, const char* entry_utf8, const char* entry_sjis, size_t max_bytes,
                     unsigned char** bytes, size_t* size, const char** reason);
