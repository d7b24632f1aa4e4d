// The kit's log, "Log.txt" in the working directory: a new one for each copy that runs, a few lines added to
// it by each copy that does not.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kit_internal.h"

namespace {

constexpr const char* LogName = "Log.txt";

FILE* log_file;
// Lines from before the log is opened, written at its head (or added to the old one).
char early_lines[4096];
size_t early_length;
// The log failed to be opened or written, and standard error has said so.
bool failure_said;

void say_log_failure(int error) {
    if (failure_said) return;
    failure_said = true;
    std::fprintf(stderr, "%s: %s cannot be written: %s\n", program_invocation_short_name, LogName,
                 std::strerror(error));
}

// Every write goes to the end of the file, so that what another copy adds meanwhile is never overwritten.
FILE* open_log(KitLogStart start) {
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    if (start == KitLogNew) {
        unlink(LogName);  // a link in its place is replaced, never written through
        flags |= O_TRUNC;
    }
    const int fd = open(LogName, flags, 0644);
    if (fd < 0) return nullptr;
    FILE* file = fdopen(fd, "a");
    if (file == nullptr) close(fd);
    return file;
}

void write_line(const char* text, size_t length) {
    if (std::fwrite(text, 1, length, log_file) != length || std::fflush(log_file) != 0) {
        say_log_failure(errno);
        std::fclose(log_file);
        log_file = nullptr;
    }
}

}  // namespace

void kit_log_open(KitLogStart start) {
    kit_log_close();
    log_file = open_log(start);
    if (log_file == nullptr) {
        say_log_failure(errno);  // the kit runs on without its log
        early_length = 0;
        return;
    }
    if (early_length > 0) write_line(early_lines, early_length);
    early_length = 0;
}

void kit_log_close() {
    if (log_file != nullptr) std::fclose(log_file);
    log_file = nullptr;
    failure_said = false;  // the next start may say it again
}

void kit_log(const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(line, sizeof line - 1, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    size_t used = std::strlen(line);
    line[used++] = '\n';
    if (log_file != nullptr) {
        write_line(line, used);
    } else if (!failure_said && early_length + used <= sizeof early_lines) {
        std::memcpy(early_lines + early_length, line, used);
        early_length += used;
    }
}

const char* kit_log_text(const char* sjis, char* out, size_t out_size) {
    if (sjis == nullptr) return "(null)";
    host_sjis_to_utf8(sjis, std::strlen(sjis), out, out_size);
    return out;
}
