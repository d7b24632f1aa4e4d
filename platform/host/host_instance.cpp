// The single-instance lock: a POSIX record lock on a file per key in a folder only this user can write
// to. The system drops the lock when its process ends, however it ends, so a crashed copy blocks nothing.
//
// The folder is the first of these that works: $XDG_RUNTIME_DIR, then ${TMPDIR:-/tmp}/gorvane-tilvex-<uid>
// and a few numbered names after it (another user may have taken the first). Every copy walks the same
// list, so copies of one session meet at the same file; and a folder that cannot hold the lock is passed
// over, never taken for another copy's lock.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host.h"

namespace {
constexpr int max_locks = 8;
// Fallback folder names tried under the temporary folder: the plain one, then .1 to .7.
constexpr int fallback_names = 8;

struct HeldLock {
    int fd = -1;  // -1: slot free
    uint64_t key_hash = 0;
};
HeldLock held_locks[max_locks];

uint64_t hash_key(const char* key) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p != 0; ++p) {
        hash = (hash ^ *p) * 1099511628211ull;
    }
    return hash;
}

// Why each folder was passed over, for the caller to tell the user.
struct Reasons {
    char* text;
    size_t size;
    size_t length;
};

void add_reason(Reasons& reasons, const char* format, ...) {
    if (reasons.text == nullptr || reasons.size == 0 || reasons.length + 1 >= reasons.size) return;
    if (reasons.length > 0) {
        const int written = std::snprintf(reasons.text + reasons.length, reasons.size - reasons.length, "; ");
        if (written > 0) reasons.length = std::min(reasons.size - 1, reasons.length + static_cast<size_t>(written));
    }
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(reasons.text + reasons.length, reasons.size - reasons.length, format, arguments);
    va_end(arguments);
    if (written > 0) reasons.length = std::min(reasons.size - 1, reasons.length + static_cast<size_t>(written));
}

// Opens a folder without following a link in its place and checks that it is this user's own and that
// nobody else can write to it. The folder's descriptor, or -1.
int open_private_folder(const char* path, Reasons& reasons) {
    const int folder = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        add_reason(reasons, "%s: %s", path, std::strerror(errno));
        return -1;
    }
    struct stat info {};
    const char* refused = nullptr;
    if (fstat(folder, &info) != 0) {
        refused = std::strerror(errno);
    } else if (info.st_uid != getuid()) {
        refused = "owned by another user";
    } else if ((info.st_mode & 0022) != 0) {
        refused = "others may write to it";
    }
    if (refused != nullptr) {
        add_reason(reasons, "%s: %s", path, refused);
        close(folder);
        return -1;
    }
    return folder;
}

// Opens (making it if need be) the key's lock file in the folder; -1 when it cannot be made there.
int open_lock_file(int folder, const char* folder_path, uint64_t key_hash, Reasons& reasons) {
    char name[64];
    std::snprintf(name, sizeof name, "instance-%016llx.lock", static_cast<unsigned long long>(key_hash));
    const int fd = openat(folder, name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        add_reason(reasons, "%s/%s: %s", folder_path, name, std::strerror(errno));
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        add_reason(reasons, "%s/%s: not a plain file", folder_path, name);
        close(fd);
        return -1;
    }
    return fd;
}

// Tries the lock file in one folder: its descriptor, or -1 with the reason added.
int try_folder(const char* path, bool make_it, uint64_t key_hash, Reasons& reasons) {
    if (make_it && mkdir(path, 0700) != 0 && errno != EEXIST) {
        add_reason(reasons, "%s: %s", path, std::strerror(errno));
        return -1;
    }
    const int folder = open_private_folder(path, reasons);
    if (folder < 0) return -1;
    const int fd = open_lock_file(folder, path, key_hash, reasons);
    close(folder);
    return fd;
}

// The key's lock file in the first folder that can hold it, opened for reading and writing; -1 when
// none can.
int open_key_file(uint64_t key_hash, Reasons& reasons) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        const int fd = try_folder(runtime, false, key_hash, reasons);
        if (fd >= 0) return fd;
    }
    const char* temporary = std::getenv("TMPDIR");
    if (temporary == nullptr || temporary[0] != '/') temporary = "/tmp";
    char first[512];
    const int length =
        std::snprintf(first, sizeof first, "%s/gorvane-tilvex-%u", temporary, static_cast<unsigned>(getuid()));
    if (length < 0 || static_cast<size_t>(length) + 4 >= sizeof first) {
        add_reason(reasons, "%s: path too long", temporary);
        return -1;
    }
    int fd = try_folder(first, true, key_hash, reasons);
    // The numbered names are said once, with the last one's reason, should they all fail.
    char last_reason[512] = "";
    for (int n = 1; n < fallback_names && fd < 0; ++n) {
        char path[sizeof first + 4];
        std::snprintf(path, sizeof path, "%s.%d", first, n);
        Reasons this_one{last_reason, sizeof last_reason, 0};
        fd = try_folder(path, true, key_hash, this_one);
    }
    if (fd < 0) add_reason(reasons, "and .1 to .%d likewise (the last: %s)", fallback_names - 1, last_reason);
    return fd;
}

flock whole_file(short type) {
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

bool held_here(uint64_t key_hash) {
    for (const HeldLock& held : held_locks) {
        if (held.fd >= 0 && held.key_hash == key_hash) return true;
    }
    return false;
}
}  // namespace

int host_instance_acquire(const char* key_utf8, char* reason, size_t reason_size) {
    Reasons reasons{reason, reason_size, 0};
    if (reason != nullptr && reason_size > 0) reason[0] = '\0';
    if (key_utf8 == nullptr) {
        add_reason(reasons, "no key");
        return HostInstanceUnavailable;
    }
    const uint64_t key_hash = hash_key(key_utf8);
    if (held_here(key_hash)) return HostInstanceHeld;
    int slot = -1;
    for (int i = 0; i < max_locks && slot < 0; ++i) {
        if (held_locks[i].fd < 0) slot = i;
    }
    if (slot < 0) {
        add_reason(reasons, "this process holds %d locks already", max_locks);
        return HostInstanceUnavailable;
    }
    const int fd = open_key_file(key_hash, reasons);
    if (fd < 0) return HostInstanceUnavailable;
    flock lock = whole_file(F_WRLCK);
    if (fcntl(fd, F_SETLK, &lock) != 0) {
        const int error = errno;
        close(fd);
        if (error == EACCES || error == EAGAIN) return HostInstanceHeld;
        add_reason(reasons, "the lock cannot be taken: %s", std::strerror(error));
        return HostInstanceUnavailable;
    }
    held_locks[slot].fd = fd;
    held_locks[slot].key_hash = key_hash;
    return slot;
}

void host_instance_release(int handle) {
    if (handle < 0 || handle >= max_locks || held_locks[handle].fd < 0) return;
    close(held_locks[handle].fd);  // closing drops the record lock
    held_locks[handle] = HeldLock{};
}
