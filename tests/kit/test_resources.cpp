// The test program's resources: icon 101, a small PNG.
#include "pictures.h"
#include "resources.h"

namespace {
const Bytes icon = make_png(4, 4, solid(4, 4, 0xff2080ff));
}

extern const ProgramResource program_resources[] = {{101, "MAINICON", icon.data(), icon.size()}};
extern const int program_resource_count = 1;
