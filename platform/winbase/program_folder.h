// The program's own folder as its working folder, so that its pictures and Log.txt are found beside it
// wherever it is started from, as a program started from the file manager on Windows runs in its folder.
#pragma once

#include <cstddef>

// The running program's file as an absolute path: from /proc/self/exe, or, where that cannot be read,
// from argv0 when it names a path. 0, or -1 with errno set.
int winbase_program_path(const char* argv0, char* out, size_t out_size);

// Makes the folder that holds program_path the working folder. 0, or -1 after one line on standard error
// saying why; the working folder then stays as it was.
int winbase_enter_folder_of(const char* program_path);

// Both of the above for the running program; what main calls before WinMain.
int winbase_enter_program_folder(const char* argv0);
