/*
 * Turns one keyboard snapshot into a count of consecutive frames held per key.
 */
#include "key_input.h"

#include "kit.h"

void update_key_counters(int key_hold[KeyCount]) {
    char states[KeyCount] = {};
    kit_get_all_key_states(states);
    for (int key = 0; key < KeyCount; ++key) {
        key_hold[key] = states[key] == 1 ? key_hold[key] + 1 : 0;
    }
}
