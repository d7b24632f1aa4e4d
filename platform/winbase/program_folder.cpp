/*
 * Finds the running program's file and makes its folder the working folder.
 * winbase_enter_program_folder joins the two steps: the path found by the first is cut at its last
 * slash and given to chdir by the second. The path step reports failure through errno alone, while
 * the folder steps also print a line on standard error.
 */
#include "program_folder.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
void say_cannot(const char* what, const char* path, int error) {
    std::fprintf(stderr, "%s: cannot %s \"%s\" (%s); running from the current folder\n", program_invocation_short_name,
                 what, path, std::strerror(error));
}
}  // namespace

int winbase_program_path(const char* argv0, char* out, size_t out_size) {
    if (out == nullptr || out_size == 0) {
        errno = EINVAL;
        return -1;
    }
    // readlink writes no NUL and cuts a long path without an error. A length equal to out_size may
    // therefore be a cut path, and is refused as too long.
    const ssize_t length = readlink("/proc/self/exe", out, out_size);
    if (length > 0 && static_cast<size_t>(length) < out_size) {
        out[length] = '\0';
        return 0;
    }
    if (length >= 0) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // No /proc: a name without a slash was looked up in PATH and says nothing of the folder.
    if (argv0 == nullptr || std::strchr(argv0, '/') == nullptr) {
        errno = ENOENT;
        return -1;
    }
    char resolved[PATH_MAX];
    // realpath sets errno itself, so the caller can report the reason.
    if (realpath(argv0, resolved) == nullptr) return -1;
    if (std::strlen(resolved) >= out_size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::strcpy(out, resolved);
    return 0;
}

int winbase_enter_folder_of(const char* program_path) {
    const char* slash = program_path != nullptr ? std::strrchr(program_path, '/') : nullptr;
    // A null path ends here too and counts as success, with the folder unchanged.
    if (slash == nullptr) return 0;  // a bare name lies in the current folder
    char folder[PATH_MAX];
    // "/Gorvane" lies in the root folder.
    const size_t length = slash == program_path ? 1 : static_cast<size_t>(slash - program_path);
    if (length >= sizeof folder) {
        say_cannot("enter the program's folder", program_path, ENAMETOOLONG);
        return -1;
    }
    std::memcpy(folder, program_path, length);
    folder[length] = '\0';
    if (chdir(folder) != 0) {
        say_cannot("enter the program's folder", folder, errno);
        return -1;
    }
    return 0;
}

int winbase_enter_program_folder(const char* argv0) {
    char path[PATH_MAX];
    if (winbase_program_path(argv0, path, sizeof path) != 0) {
        say_cannot("find the program's own file from", argv0 != nullptr ? argv0 : "", errno);
        return -1;
    }
    return winbase_enter_folder_of(path);
}
