// hostile_folder FOLDER: a folder where every picture Gorvane loads is hostile (see hostile_pictures.h).
#include <cstdio>

#include "hostile_pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hostile_folder FOLDER\n");
        return 2;
    }
    write_hostile_gorvane_folder(argv[1]);
    return 0;
}
