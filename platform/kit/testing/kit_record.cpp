// What the kit drew, kept for tests (see kit_record.h): the kit's observer.
#include "kit_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host_pixels.h"
#include "kit_internal.h"
#include "kit_picture.h"

namespace {

struct RecordList {
    KitDrawRecord records[KitRecordCapacity];
    int count;
};

// Draws go into the pending list while the presented one holds the last finished frame.
// on_presented swaps the two pointers, so the large records are never copied.
RecordList lists[2];
RecordList* pending = &lists[0];
RecordList* presented = &lists[1];
KitPresentHook present_hook;
void* present_hook_context;
int presents_since_hook;
// UTF-8 path of the picture last loaded under each handle.
char loaded_paths[KitMaxPictures][KitRecordPathSize];

// Null once KitRecordCapacity records are held; the callbacks then drop the draw. A reused slot
// still holds an old frame's values, so the fields are put back to defaults here and callers set
// only those that fit the kind.
KitDrawRecord* append(int kind, int x, int y) {
    if (pending->count == KitRecordCapacity) return nullptr;
    KitDrawRecord* record = &pending->records[pending->count++];
    record->kind = kind;
    record->x = x;
    record->y = y;
    record->handle = -1;
    record->transparent = 0;
    record->colour = 0;
    record->result = 0;
    record->path[0] = '\0';
    record->text[0] = '\0';
    return record;
}

// Nothing here clears a path when its picture is freed, so the handle is checked first; otherwise
// a freed handle would give the path of the picture it once held.
const char* path_of(int handle) { return kit_picture_at(handle) != nullptr ? loaded_paths[handle] : ""; }

void on_loaded(int handle, const char* path_sjis) {
    host_sjis_to_utf8(path_sjis, std::strlen(path_sjis), loaded_paths[handle], sizeof loaded_paths[handle]);
}

void on_picture(int x, int y, int handle, int transparent, int result, const char* path_sjis) {
    KitDrawRecord* record = append(KitDrawPicture, x, y);
    if (record == nullptr) return;
    record->handle = handle;
    record->transparent = transparent;
    record->result = result;
    if (path_sjis != nullptr) {
        host_sjis_to_utf8(path_sjis, std::strlen(path_sjis), record->path, sizeof record->path);
    } else {
        std::snprintf(record->path, sizeof record->path, "%s", path_of(handle));
    }
}

void on_text(int x, int y, int colour, const char* sjis, size_t length, int result) {
    KitDrawRecord* record = append(KitDrawText, x, y);
    if (record == nullptr) return;
    record->colour = colour;
    record->result = result;
    host_sjis_to_utf8(sjis, length, record->text, sizeof record->text);
}

// The hook runs last: by then kit_record_at reads the finished frame, and draws made from the hook
// go into the emptied list for the next one.
void on_presented() {
    RecordList* done = pending;
    pending = presented;
    presented = done;
    pending->count = 0;
    ++presents_since_hook;
    // The kit counts its presents from kit_init: the later start of the two.
    const int frame = std::min(presents_since_hook, kit.frames_presented);
    if (present_hook != nullptr) present_hook(frame, present_hook_context);
}

const KitObserver recorder = {on_loaded, on_picture, on_text, on_presented};

}  // namespace

void kit_record_reset() {
    kit_observer = nullptr;
    present_hook = nullptr;
    present_hook_context = nullptr;
    // The pointers may stay swapped: with both counts at zero either list can serve as pending.
    lists[0].count = 0;
    lists[1].count = 0;
    presents_since_hook = 0;
    std::memset(loaded_paths, 0, sizeof loaded_paths);
    if (!kit.initialised) {
        // Settings made before kit_init go too, as in a fresh process.
        kit.windowed = 1;
        kit.icon_id = 0;
        kit.title[0] = '\0';
        kit.title_set = 0;
        kit.frames_presented = 0;
    }
}

// Both lists are emptied when turning off as well. loaded_paths is kept, so pictures loaded during
// an earlier recording still have their paths.
void kit_record_enable(int on) {
    kit_observer = on ? &recorder : nullptr;
    lists[0].count = 0;
    lists[1].count = 0;
}

int kit_record_count() { return presented->count; }
// The record stays as it is until the next present, which makes this list the pending one and lets
// new draws overwrite it.
const KitDrawRecord* kit_record_at(int index) {
    return index >= 0 && index < presented->count ? &presented->records[index] : nullptr;
}

int kit_record_pending_count() { return pending->count; }
const KitDrawRecord* kit_record_pending_at(int index) {
    return index >= 0 && index < pending->count ? &pending->records[index] : nullptr;
}
void kit_record_clear_pending() { pending->count = 0; }

void kit_set_present_hook(KitPresentHook hook, void* context) {
    present_hook = hook;
    present_hook_context = context;
    presents_since_hook = 0;
    // Enabling empties the lists, so it is skipped when an observer is already set: changing hooks
    // in mid-run keeps the records.
    if (hook != nullptr && kit_observer == nullptr) kit_record_enable(1);
}

const uint16_t* kit_record_presented_frame() { return kit.frames_presented > 0 ? kit_front_settled() : nullptr; }
const uint16_t* kit_record_back_buffer() {
    if (!kit.initialised) return nullptr;
    kit_front_settled();  // tests write through it: the front must not share it then
    return kit_back_buffer;
}

uint32_t kit_record_rgb(uint16_t pixel) { return host_rgb565_to_xrgb(pixel); }

int kit_record_instance_key(char* out, int out_size) {
    // A negative size is stopped before the cast, which would turn it into a huge size_t.
    return out_size > 0 ? kit_instance_key(out, static_cast<size_t>(out_size)) : -1;
}

int kit_record_window() { return kit.initialised ? kit.window : 0; }
const char* kit_record_image_path(int handle) { return path_of(handle); }
