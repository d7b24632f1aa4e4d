#include "winbase.h"

namespace {
// One state per process, as the original C runtime keeps it for a single-threaded program.
uint32_t crt_rand_state = 1;
}  // namespace

int crt_rand() {
    crt_rand_state = crt_rand_state * 214013u + 2531011u;
    return static_cast<int>((crt_rand_state >> 16) & 0x7fff);
}

void crt_srand(unsigned seed) { crt_rand_state = seed; }
