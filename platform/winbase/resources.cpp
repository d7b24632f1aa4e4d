/*
 * Searches the program's linked resource table from the start, by id or by exact name. The first
 * match wins, and the result points into the table itself, so callers must not free it.
 */
#include "resources.h"

#include <cstring>

const ProgramResource* find_resource_by_id(int id) {
    for (int i = 0; i < program_resource_count; ++i) {
        if (program_resources[i].id == id) return &program_resources[i];
    }
    return nullptr;
}

const ProgramResource* find_resource_by_name(const char* name) {
    if (name == nullptr) return nullptr;
    for (int i = 0; i < program_resource_count; ++i) {
        const char* own = program_resources[i].name;
        // An entry with only an id has a null name, which strcmp must not be given.
        if (own != nullptr && std::strcmp(own, name) == 0) return &program_resources[i];
    }
    return nullptr;
}
