// The bytes the layers of every picture held take, the one kept for kit_load_and_draw_image included.
#include "kit_internal.h"

namespace {

size_t held_picture_bytes;

}  // namespace

int kit_picture_budget_take(size_t bytes) {
    if (bytes > KitMaxHeldPictureBytes - held_picture_bytes) return -1;
    held_picture_bytes += bytes;
    return 0;
}

void kit_picture_budget_give_back(size_t bytes) {
    held_picture_bytes = bytes < held_picture_bytes ? held_picture_bytes - bytes : 0;
}

size_t kit_picture_budget_left() { return KitMaxHeldPictureBytes - held_picture_bytes; }
