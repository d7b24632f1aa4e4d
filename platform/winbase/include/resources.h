// A program's resources: its icon pictures, embedded at build time (see art/). Each program links one
// table; the kit and the Win32 layer look icons up in it by id or by name.
#pragma once

#include <cstddef>

struct ProgramResource {
    int id;                      // 0 when the resource has only a name
    const char* name;            // null when it has only an id
    const unsigned char* bytes;  // the picture file's bytes (PNG)
    size_t size;
};

extern const ProgramResource program_resources[];
extern const int program_resource_count;

const ProgramResource* find_resource_by_id(int id);
const ProgramResource* find_resource_by_name(const char* name);
