/*
 * Resolves Shift-JIS game paths to file contents, and to stamps that tell whether those contents
 * may have changed. Reading and stamping both ask archive_of for a folder archive first and turn
 * to the plain file when that yields nothing. split_path supplies the separator and dot from which
 * archive, entry and companion names are made. Archives stay open in a small cache shared by all
 * lookups, until their slot is reused or kit_archive_cache_close empties it.
 */
#include "kit_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit_archive.h"
#include "kit_internal.h"

namespace {

constexpr int ArchiveCacheSize = 4;
constexpr size_t PathSize = 1024;

// A used slot with a null archive is a remembered failure, which is different from an empty slot.
struct CachedArchive {
    char host_path[PathSize];
    KitArchive* archive;  // null when the file is there but damaged (logged once)
    int used;
};

CachedArchive archive_cache[ArchiveCacheSize];
// The slot to fill next. Slots are replaced in turn, however recently their archive was used.
int archive_cache_next;

// Byte offsets of the last folder separator and of the extension's dot in a Shift-JIS path
// (-1 when absent). A trail byte can be 0x5c, so the path is walked character by character.
void split_path(const char* sjis, size_t len, long* last_separator, long* extension_dot) {
    *last_separator = -1;
    *extension_dot = -1;
    size_t i = 0;
    while (i < len) {
        // A two-byte character is skipped whole, so its second byte is never taken for a separator
        // or a dot.
        if (host_sjis_char_length(sjis + i, len - i) == 2) {
            i += 2;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(sjis[i]);
        // A separator also forgets any earlier dot, so the dot in "v1.0\a" does not count as the
        // start of an extension.
        if (c == '\\' || c == '/') {
            *last_separator = static_cast<long>(i);
            *extension_dot = -1;
        } else if (c == '.') {
            *extension_dot = static_cast<long>(i);
        }
        ++i;
    }
}

// The archive at host_path, opened once and kept until shut-down. Null when there is none or it is damaged.
KitArchive* cached_archive(const char* host_path) {
    // A damaged archive is found here too and gives null at once, without being opened and logged
    // again.
    for (CachedArchive& entry : archive_cache) {
        if (entry.used && std::strcmp(entry.host_path, host_path) == 0) return entry.archive;
    }
    // No archive is the usual case; anything else is opened, or logged once with the reason it cannot be.
    const char* reason = "";
    KitArchive* archive = nullptr;
    const int opened = kit_archive_open_file(host_path, &archive, &reason);
    // A missing archive takes no slot, so it pushes nothing out of the cache, and one that appears
    // later is found.
    if (opened == KitMissing) return nullptr;
    if (opened != KitOk) kit_log("archive %s: %s", host_path, reason);
    CachedArchive& slot = archive_cache[archive_cache_next];
    archive_cache_next = (archive_cache_next + 1) % ArchiveCacheSize;
    // With four slots in use, a fifth archive closes the oldest. A pointer returned earlier is
    // therefore good only until another archive is opened.
    if (slot.used) kit_archive_close(slot.archive);
    std::snprintf(slot.host_path, sizeof slot.host_path, "%s", host_path);
    slot.archive = archive;
    slot.used = 1;
    return archive;
}

// The archive a game path is sought in first, with the entry's name in it (Shift-JIS, and UTF-8 in
// entry_utf8); null when there is no such archive or it is damaged.
KitArchive* archive_of(const char* sjis_path, size_t len, char (&archive_host_path)[PathSize], const char** entry_sjis,
                       char (&entry_utf8)[PathSize]) {
    // For "data\image\a.png" the separator is at 10, the archive is "data\image.DXA" and the entry
    // "a.png". The entry's Shift-JIS name points into sjis_path and lives only as long as it does.
    long separator = 0, dot = 0;
    split_path(sjis_path, len, &separator, &dot);
    // With no separator, or only a leading one, there is no folder to name an archive after.
    if (separator <= 0) return nullptr;
    char archive_game_path[PathSize];
    // The 5 bytes are ".DXA" and its terminator, copied together below.
    if (static_cast<size_t>(separator) + 5 > sizeof archive_game_path) return nullptr;
    std::memcpy(archive_game_path, sjis_path, static_cast<size_t>(separator));
    std::memcpy(archive_game_path + separator, ".DXA", 5);
    host_game_path(archive_game_path, archive_host_path, sizeof archive_host_path);
    KitArchive* archive = cached_archive(archive_host_path);
    if (archive == nullptr) return nullptr;
    *entry_sjis = sjis_path + separator + 1;
    host_sjis_to_utf8(*entry_sjis, std::strlen(*entry_sjis), entry_utf8, sizeof entry_utf8);
    return archive;
}

// A failed read is logged here because kit_read_game_file goes on to the plain file and drops this
// reason.
int read_from_archive(const char* sjis_path, size_t len, unsigned char** bytes, size_t* size) {
    char archive_host_path[PathSize];
    char entry_utf8[PathSize];
    const char* entry_sjis = nullptr;
    KitArchive* archive = archive_of(sjis_path, len, archive_host_path, &entry_sjis, entry_utf8);
    if (archive == nullptr) return KitMissing;
    const char* reason = "";
    int result = kit_archive_read(archive, entry_utf8, entry_sjis, KitMaxFileBytes, bytes, size, &reason);
    if (result == KitFailed) kit_log("archive %s, entry %s: %s", archive_host_path, entry_utf8, reason);
    return result;
}

// An entry carries the stamp of its whole archive, so a change to that file alters the stamps of
// all its entries. A failed stat gives the zeroed stamp, with found at 0.
KitFileStamp stamp_of(const char* host_path, int in_archive) {
    struct stat info;
    if (stat(host_path, &info) != 0) return KitFileStamp{};
    return KitFileStamp{1,
                        in_archive,
                        static_cast<unsigned long long>(info.st_dev),
                        static_cast<unsigned long long>(info.st_ino),
                        static_cast<long long>(info.st_size),
                        static_cast<long long>(info.st_mtim.tv_sec),
                        static_cast<long long>(info.st_mtim.tv_nsec)};
}

int read_plain_file(const char* host_path, unsigned char** bytes, size_t* size, const char** reason) {
    uint64_t stated = 0;
    const int fd = kit_open_regular_file(host_path, &stated, reason);
    // Descriptors and result codes share one int, which works because both failure codes are
    // negative.
    if (fd < 0) return fd;
    if (stated > KitMaxFileBytes) {
        close(fd);
        *reason = "file too large";
        return KitFailed;
    }
    const size_t length = static_cast<size_t>(stated);
    // An empty file still gets a one-byte block, so null can only mean want of memory; it succeeds
    // with a size of 0.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(length > 0 ? length : 1));
    if (buffer == nullptr) {
        close(fd);
        *reason = "out of memory";
        return KitFailed;
    }
    const size_t got = host_file_read(fd, buffer, length);
    close(fd);
    // A file that shrank after it was opened fails here rather than returning a partly filled
    // buffer.
    if (got != length) {
        std::free(buffer);
        *reason = "read error";
        return KitFailed;
    }
    *bytes = buffer;
    *size = length;
    return KitOk;
}

}  // namespace

int kit_open_regular_file(const char* host_path, uint64_t* size, const char** reason) {
    const int fd = host_file_open(host_path, size, reason);
    if (fd >= 0) return fd;
    return fd == HostFileMissing ? KitMissing : KitFailed;
}

int kit_read_game_file(const char* sjis_path, unsigned char** bytes, size_t* size, const char** reason) {
    *bytes = nullptr;
    *size = 0;
    if (sjis_path == nullptr || sjis_path[0] == '\0') {
        *reason = "no path";
        return KitMissing;
    }
    size_t len = std::strlen(sjis_path);
    if (len >= PathSize) {
        *reason = "path too long";
        return KitFailed;
    }
    // Any result but KitOk falls through, so a plain file can stand in for a missing entry or an
    // unreadable one.
    if (read_from_archive(sjis_path, len, bytes, size) == KitOk) return KitOk;
    char host_path[PathSize * 3];
    host_game_path(sjis_path, host_path, sizeof host_path);
    return read_plain_file(host_path, bytes, size, reason);
}

// Looks in the same order as kit_read_game_file but reads no contents; an unusable path counts as
// not found.
KitFileStamp kit_game_file_stamp(const char* sjis_path) {
    if (sjis_path == nullptr || sjis_path[0] == '\0') return KitFileStamp{};
    const size_t len = std::strlen(sjis_path);
    if (len >= PathSize) return KitFileStamp{};
    char archive_host_path[PathSize];
    char entry_utf8[PathSize];
    const char* entry_sjis = nullptr;
    KitArchive* archive = archive_of(sjis_path, len, archive_host_path, &entry_sjis, entry_utf8);
    if (archive != nullptr && kit_archive_has(archive, entry_utf8, entry_sjis)) return stamp_of(archive_host_path, 1);
    char host_path[PathSize * 3];
    host_game_path(sjis_path, host_path, sizeof host_path);
    return stamp_of(host_path, 0);
}

// Two stamps of absent files are equal, so a companion that is still missing counts as unchanged.
bool kit_same_file_stamp(const KitFileStamp& a, const KitFileStamp& b) {
    return a.found == b.found && a.in_archive == b.in_archive && a.device == b.device && a.inode == b.inode &&
           a.size == b.size && a.changed_s == b.changed_s && a.changed_ns == b.changed_ns;
}

int kit_companion_path(const char* sjis_path, char* out, size_t out_size) {
    size_t len = std::strlen(sjis_path);
    long separator = 0, dot = 0;
    split_path(sjis_path, len, &separator, &dot);
    size_t stem = dot >= 0 ? static_cast<size_t>(dot) : len;
    // Room for the path, the two added characters and the terminator: "image\a.png" has 11 and
    // needs 14.
    if (len + 3 > out_size) return KitFailed;
    std::memcpy(out, sjis_path, stem);
    out[stem] = '_';
    out[stem + 1] = 'a';
    // The extra byte copies the terminator. Without an extension it is all that is copied, and the
    // name just ends in "_a".
    std::memcpy(out + stem + 2, sjis_path + stem, len - stem + 1);
    return KitOk;
}

// Pointers handed out by cached_archive are invalid after this; the next lookup starts from an
// empty cache.
void kit_archive_cache_close() {
    for (CachedArchive& entry : archive_cache) {
        if (entry.used) kit_archive_close(entry.archive);
        entry = CachedArchive{};
    }
    archive_cache_next = 0;
}
