/*
 * Opens ZIP archives from a file or from memory through libzip and reads single entries whole into
 * allocated buffers. Both ways of opening check the archive's consistency and end in the same
 * wrapper, which kit_archive_close releases. Lookups try a UTF-8 name and then the raw Shift-JIS
 * bytes. Failures return a code and set a reason text, and a missing entry has a code of its own,
 * so a caller can tell it from a damaged one.
 */
#include "kit_archive.h"

#include <unistd.h>
#include <zip.h>

#include <cstdlib>

#include "kit_files.h"
#include "kit_internal.h"

// Owns the libzip handle; both are released together by kit_archive_close.
struct KitArchive {
    zip_t* zip;
};

// Returns string literals, so a reason stays valid after the archive or error object it came from
// is gone, and nobody frees it.
static const char* zip_reason(int code) {
    switch (code) {
        case ZIP_ER_NOENT:
            return "no such file";
        case ZIP_ER_OPEN:
            return "cannot open the file";
        case ZIP_ER_NOZIP:
            return "not a ZIP archive";
        case ZIP_ER_INCONS:
            return "damaged archive (inconsistent)";
        case ZIP_ER_CRC:
            return "damaged archive (CRC error)";
        case ZIP_ER_READ:
            return "read error";
        case ZIP_ER_MEMORY:
            return "out of memory";
        case ZIP_ER_COMPNOTSUPP:
            return "compression method not supported";
        case ZIP_ER_ENCRNOTSUPP:
            return "encryption not supported";
        case ZIP_ER_NOPASSWD:
            return "entry is encrypted";
        case ZIP_ER_ZLIB:
            return "damaged archive (bad compressed data)";
        default:
            return "damaged archive";
    }
}

// Takes over zip whatever the outcome: if the allocation fails it discards the handle, so the
// callers have nothing left to clean up.
static int wrap(zip_t* zip, KitArchive** archive, const char** reason) {
    *archive = static_cast<KitArchive*>(std::malloc(sizeof(KitArchive)));
    if (*archive == nullptr) {
        zip_discard(zip);
        *reason = "out of memory";
        return KitFailed;
    }
    (*archive)->zip = zip;
    return KitOk;
}

int kit_archive_open_file(const char* host_path, KitArchive** archive, const char** reason) {
    *archive = nullptr;
    uint64_t size = 0;
    const int fd = kit_open_regular_file(host_path, &size, reason);
    // The negative code is passed on as it is, with the reason already set by the opening
    // function.
    if (fd < 0) return fd;
    int error = 0;
    zip_t* zip = zip_fdopen(fd, ZIP_CHECKCONS, &error);
    if (zip == nullptr) {
        // libzip takes over the descriptor only when zip_fdopen succeeds; after a failure it still
        // has to be closed here.
        close(fd);
        *reason = zip_reason(error);
        return KitFailed;
    }
    return wrap(zip, archive, reason);
}

int kit_archive_open_memory(const void* data, size_t size, KitArchive** archive, const char** reason) {
    *archive = nullptr;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free data. It is not copied either, so the caller must keep it in
    // place until the archive is closed.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source == nullptr) {
        *reason = zip_reason(zip_error_code_zip(&error));
        zip_error_fini(&error);
        return KitFailed;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (zip == nullptr) {
        *reason = zip_reason(zip_error_code_zip(&error));
        // The source belongs to the archive only once the open succeeds, so on failure it is freed
        // here.
        zip_source_free(source);
        zip_error_fini(&error);
        return KitFailed;
    }
    zip_error_fini(&error);
    return wrap(zip, archive, reason);
}

void kit_archive_close(KitArchive* archive) {
    if (archive == nullptr) return;
    // Discarding closes the archive without writing anything back.
    zip_discard(archive->zip);
    std::free(archive);
}

// Returns a negative index when neither name matches. Both lookups ignore case.
static zip_int64_t entry_index(KitArchive* archive, const char* entry_utf8, const char* entry_sjis) {
    zip_int64_t index = zip_name_locate(archive->zip, entry_utf8, ZIP_FL_NOCASE);
    if (index < 0 && entry_sjis != nullptr) {
        // Raw comparison takes the stored name bytes as they are, which finds entries whose names
        // were written in Shift-JIS without being marked as UTF-8.
        index = zip_name_locate(archive->zip, entry_sjis, ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
    }
    return index;
}

int kit_archive_has(KitArchive* archive, const char* entry_utf8, const char* entry_sjis) {
    return entry_index(archive, entry_utf8, entry_sjis) >= 0 ? 1 : 0;
}

// On success the caller owns *bytes and releases it with free. On any other result it is null and
// *size is 0.
int kit_archive_read(KitArchive* archive, const char* entry_utf8, const char* entry_sjis, size_t max_bytes,
                     unsigned char** bytes, size_t* size, const char** reason) {
    *bytes = nullptr;
    *size = 0;
    zip_int64_t index = entry_index(archive, entry_utf8, entry_sjis);
    if (index < 0) {
        *reason = "no such entry";
        return KitMissing;
    }

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive->zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        *reason = "damaged archive entry";
        return KitFailed;
    }
    // Both before anything is inflated.
    if (stat.size > max_bytes) {
        *reason = "archive entry too large";
        return KitFailed;
    }
    // Dividing instead of multiplying comp_size avoids overflow. An empty entry passes, as 0 is
    // not greater than any packed size.
    if ((stat.valid & ZIP_STAT_COMP_SIZE) == 0 || stat.size / KitMaxPackingRatio > stat.comp_size) {
        *reason = "archive entry packed more tightly than deflate can";
        return KitFailed;
    }
    zip_file_t* file = zip_fopen_index(archive->zip, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        *reason = zip_reason(zip_error_code_zip(zip_get_error(archive->zip)));
        return KitFailed;
    }
    size_t expected = static_cast<size_t>(stat.size);
    // The extra byte gives the read loop room to notice an overlong entry, and keeps the
    // allocation above zero for an empty one.
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(expected + 1));
    if (buffer == nullptr) {
        zip_fclose(file);
        *reason = "out of memory";
        return KitFailed;
    }
    // Read one byte past the stated size: an entry that inflates to more than it claims is damaged.
    size_t total = 0;
    bool failed = false;
    // zip_fread may return less than asked, hence the loop. For a stated 100 bytes it goes on
    // after 100 and asks for one more: 0 means the size was right, while 1 makes total 101 and
    // ends the loop.
    while (total <= expected) {
        zip_int64_t got = zip_fread(file, buffer + total, expected + 1 - total);
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0) break;
        total += static_cast<size_t>(got);
    }
    // The error is stored in the open entry, so it must be read before zip_fclose.
    if (failed) *reason = zip_reason(zip_error_code_zip(zip_file_get_error(file)));
    zip_fclose(file);
    // Catches entries that end early as well as those that run over.
    if (!failed && total != expected) {
        failed = true;
        *reason = "damaged archive entry (size differs)";
    }
    if (failed) {
        std::free(buffer);
        return KitFailed;
    }
    *bytes = buffer;
    *size = total;
    return KitOk;
}
