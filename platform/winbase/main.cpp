// The process entry: runs the program in its own folder and hands over to its WinMain, as the Windows
// start-up code does for a program started from the file manager.
#include "program_folder.h"
#include "winbase.h"

int main(int argc, char** argv) {
    // A failure has been reported; the program still runs, from the current folder.
    winbase_enter_program_folder(argc > 0 ? argv[0] : nullptr);
    static char empty_command_line[] = "";
    return WinMain(winbase_instance(), nullptr, empty_command_line, SW_SHOW);
}
