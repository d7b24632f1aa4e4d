// Plain files read whole, never waited on, by the kit and Win32 alike.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host.h"

namespace {

// errno as a reason for a log, in its lower case ("permission denied").
const char* errno_reason(int error) {
    static char reason[128];
    std::snprintf(reason, sizeof reason, "%s", std::strerror(error));
    reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason;
}

}  // namespace

int host_file_open(const char* path, uint64_t* size, const char** reason) {
    // Non-blocking, so that a FIFO or a device is refused at once rather than waited on.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        *reason = error == ENOENT ? "no such file" : errno_reason(error);
        return error == ENOENT || error == ENOTDIR ? HostFileMissing : HostFileFailed;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        *reason = "not a file";
        return HostFileFailed;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *size = static_cast<uint64_t>(info.st_size);
    return fd;
}

size_t host_file_read(int fd, void* out, size_t size) {
    unsigned char* bytes = static_cast<unsigned char*>(out);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return got;
}
