// The process entry: hands over to the program's WinMain as the Windows start-up code does.
#include "winbase.h"

int main() {
    static char empty_command_line[] = "";
    return WinMain(winbase_instance(), nullptr, empty_command_line, SW_SHOW);
}
