// The kit's log, "Log.txt" in the working directory, written anew at every start.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kit_internal.h"

namespace {

FILE* log_file;
// Lines from before kit_init, written at the head of the new log.
char early_lines[4096];
size_t early_length;

}  // namespace

void kit_log_open() {
    std::remove("Log.txt");
    log_file = std::fopen("Log.txt", "w");
    if (log_file == nullptr) return;  // the kit runs on without its log
    std::fwrite(early_lines, 1, early_length, log_file);
    std::fflush(log_file);
    early_length = 0;
}

void kit_log_close() {
    if (log_file != nullptr) std::fclose(log_file);
    log_file = nullptr;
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
        std::fwrite(line, 1, used, log_file);
        std::fflush(log_file);
    } else if (early_length + used <= sizeof early_lines) {
        std::memcpy(early_lines + early_length, line, used);
        early_length += used;
    }
}

const char* kit_log_text(const char* sjis, char* out, size_t out_size) {
    if (sjis == nullptr) return "(null)";
    host_sjis_to_utf8(sjis, std::strlen(sjis), out, out_size);
    return out;
}
