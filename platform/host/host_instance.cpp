// The single-instance lock: a POSIX record lock on a file per key in the user's runtime folder. The
// system drops the lock when its process ends, however it ends, so a crashed copy blocks nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host.h"

namespace {
constexpr int max_locks = 8;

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

// A folder only this user can write to: $XDG_RUNTIME_DIR, else /tmp/gorvane-tilvex-<uid>.
bool lock_folder(char* out, size_t size) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == getuid()) {
        return std::snprintf(out, size, "%s", runtime) < static_cast<int>(size);
    }
    if (std::snprintf(out, size, "/tmp/gorvane-tilvex-%u", static_cast<unsigned>(getuid())) >= static_cast<int>(size)) {
        return false;
    }
    if (mkdir(out, 0700) != 0 && errno != EEXIST) return false;
    // Refuse a folder someone else made, or a link planted in its place.
    return lstat(out, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 0022) == 0;
}

bool lock_path(uint64_t key_hash, char* out, size_t size) {
    char folder[512];
    if (!lock_folder(folder, sizeof folder)) return false;
    return std::snprintf(out, size, "%s/instance-%016llx.lock", folder, static_cast<unsigned long long>(key_hash)) <
           static_cast<int>(size);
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

int host_instance_acquire(const char* key_utf8) {
    if (key_utf8 == nullptr) return -1;
    const uint64_t key_hash = hash_key(key_utf8);
    if (held_here(key_hash)) return -1;
    int slot = -1;
    for (int i = 0; i < max_locks && slot < 0; ++i) {
        if (held_locks[i].fd < 0) slot = i;
    }
    char path[600];
    if (slot < 0 || !lock_path(key_hash, path, sizeof path)) return -1;
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    flock lock = whole_file(F_WRLCK);
    if (fcntl(fd, F_SETLK, &lock) != 0) {
        close(fd);
        return -1;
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

int host_instance_held_elsewhere(const char* key_utf8) {
    if (key_utf8 == nullptr) return 0;
    const uint64_t key_hash = hash_key(key_utf8);
    // Our own lock never conflicts with us; and closing a second descriptor of our file would drop it.
    if (held_here(key_hash)) return 0;
    char path[600];
    if (!lock_path(key_hash, path, sizeof path)) return 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;  // nobody ever took it
    flock probe = whole_file(F_WRLCK);
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return held ? 1 : 0;
}
