// Fixed-size tables behind the layer's handles. A handle carries its table's kind, a slot and the
// slot's generation, so a null, foreign, deleted or reused handle is recognised and refused.
#pragma once

#include <cstdint>

constexpr int HandleKindWindow = 1;
constexpr int HandleKindDc = 2;
constexpr int HandleKindGdiObject = 3;
constexpr int HandleKindIcon = 4;
constexpr int HandleKindForeignWindow = 5;

template <typename Item, int Capacity>
struct HandleTable {
    static_assert(Capacity < 4095, "slot numbers take 12 bits");
    Item items[Capacity];
    uint16_t generations[Capacity];
    bool used[Capacity];
};

inline uintptr_t handle_value(int kind, int slot, uint16_t generation) {
    return (static_cast<uintptr_t>(kind) << 28) | (static_cast<uintptr_t>(generation) << 12) |
           static_cast<uintptr_t>(slot + 1);
}

// The slot a handle names in a table of that kind, or -1.
template <typename Item, int Capacity>
int handle_slot(const HandleTable<Item, Capacity>& table, int kind, const void* handle) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value == 0 || (value >> 32) != 0 || static_cast<int>(value >> 28) != kind) return -1;
    const int slot = static_cast<int>(value & 0xFFF) - 1;
    const uint16_t generation = static_cast<uint16_t>((value >> 12) & 0xFFFF);
    if (slot < 0 || slot >= Capacity || !table.used[slot] || table.generations[slot] != generation) return -1;
    return slot;
}

template <typename Item, int Capacity>
Item* handle_lookup(HandleTable<Item, Capacity>& table, int kind, const void* handle) {
    const int slot = handle_slot(table, kind, handle);
    return slot < 0 ? nullptr : &table.items[slot];
}

// Takes a free slot (its item reset to Item{}); -1 when the table is full.
template <typename Item, int Capacity>
int handle_allocate(HandleTable<Item, Capacity>& table) {
    for (int slot = 0; slot < Capacity; ++slot) {
        if (table.used[slot]) continue;
        table.used[slot] = true;
        if (table.generations[slot] == 0) table.generations[slot] = 1;
        table.items[slot] = Item{};
        return slot;
    }
    return -1;
}

// Frees a slot; every handle to it goes stale.
template <typename Item, int Capacity>
void handle_release(HandleTable<Item, Capacity>& table, int slot) {
    table.used[slot] = false;
    table.generations[slot] = static_cast<uint16_t>(table.generations[slot] + 1);
    if (table.generations[slot] == 0) table.generations[slot] = 1;
}

template <typename Item, int Capacity>
uintptr_t handle_of(const HandleTable<Item, Capacity>& table, int kind, int slot) {
    return handle_value(kind, slot, table.generations[slot]);
}

template <typename Item, int Capacity>
int handle_count(const HandleTable<Item, Capacity>& table) {
    int count = 0;
    for (int slot = 0; slot < Capacity; ++slot) count += table.used[slot] ? 1 : 0;
    return count;
}
