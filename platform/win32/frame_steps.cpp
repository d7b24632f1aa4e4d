// Frames that repeat: the drawing steps of the bitmap last handed whole to a window, listed since it was
// last covered whole, beside the steps behind that window's surface. While the bitmap's steps repeat the
// window's they wait rather than draw, and a hand-over of a bitmap drawn by just the window's steps leaves
// the window as it is: a program that draws a still frame every tick then copies next to nothing.
#include <utility>

#include "win32_state.h"

namespace {

// Far more than a frame of the puzzle takes (about 160); a frame of more is drawn as it comes.
constexpr int MaxSteps = 1024;

struct StepList {
    BlitStep steps[MaxSteps];
    int count;
    bool valid;  // the steps draw the whole content, from a step that covered every pixel
};

StepList lists[2];
int listed_bitmap = -1;  // a bitmap slot
StepList* bitmap_steps = &lists[0];
bool repeating;         // bitmap_steps are the first of window_steps
int shown_window = -1;  // the window listed_bitmap was last handed to, and its host window (slots are reused)
int shown_host_window;
StepList* window_steps = &lists[1];

bool same_step(const BlitStep& a, const BlitStep& b) {
    return a.operation == b.operation && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.source == b.source && a.source_version == b.source_version && a.source_x == b.source_x &&
           a.source_y == b.source_y;
}

bool window_steps_stand(int window) {
    return window == shown_window && window_steps->valid && win32.windows.used[window] &&
           win32.windows.items[window].host_window == shown_host_window;
}

void draw_step(GdiObject& target, const BlitStep& step) {
    const Surface to{target.pixels.data(), target.width, target.height, target.width};
    if (step.source < 0) {
        raster_blit(to, step.x, step.y, step.width, step.height, nullptr, 0, 0,
                    static_cast<RasterOperation>(step.operation));
        return;
    }
    settle_bitmap(step.source);
    GdiObject& source = win32.objects.items[step.source];
    const Surface from{source.pixels.data(), source.width, source.height, source.width};
    raster_blit(to, step.x, step.y, step.width, step.height, &from, step.source_x, step.source_y,
                static_cast<RasterOperation>(step.operation));
}

}  // namespace

bool steps_take(int bitmap, const BlitStep& step, bool listed, bool replaces_whole) {
    if (bitmap != listed_bitmap) {
        steps_settle();
        return false;
    }
    GdiObject& target = win32.objects.items[bitmap];
    if (replaces_whole) {
        bitmap_steps->count = 0;
        bitmap_steps->valid = true;
    }
    if (!listed || !bitmap_steps->valid || bitmap_steps->count == MaxSteps) {
        steps_settle();
        bitmap_steps->valid = false;
        repeating = false;
        return false;
    }
    const int index = bitmap_steps->count;
    repeating = (replaces_whole || repeating) && window_steps_stand(shown_window) && index < window_steps->count &&
                same_step(step, window_steps->steps[index]);
    const bool waits = repeating && (replaces_whole || target.content == ContentSteps);
    // Drawn: the steps that waited are drawn first (a step that covers every pixel leaves them out).
    if (!waits && !replaces_whole && target.content == ContentSteps) steps_draw(bitmap);
    bitmap_steps->steps[index] = step;
    bitmap_steps->count = index + 1;
    return waits;
}

void steps_draw(int bitmap) {
    GdiObject& target = win32.objects.items[bitmap];
    if (target.content != ContentSteps) return;
    // Only the listed bitmap waits, and its steps are those since it was covered whole.
    target.content = ContentPixels;
    for (int i = 0; i < bitmap_steps->count; ++i) draw_step(target, bitmap_steps->steps[i]);
}

void steps_settle() {
    if (listed_bitmap >= 0) steps_draw(listed_bitmap);
}

bool steps_repeat_window(int bitmap, int window) {
    return bitmap == listed_bitmap && repeating && window_steps_stand(window) && bitmap_steps->valid &&
           bitmap_steps->count == window_steps->count;
}

void steps_handed_over(int bitmap, int window) {
    steps_settle();
    // The window's surface is now what the bitmap's steps drew, and the bitmap's content is that surface.
    const bool listed = bitmap == listed_bitmap && bitmap_steps->valid;
    std::swap(bitmap_steps, window_steps);
    window_steps->valid = listed;
    shown_window = window;
    shown_host_window = win32.windows.items[window].host_window;
    listed_bitmap = bitmap;
    bitmap_steps->valid = false;
    repeating = false;
}

void steps_forget_window(int window) {
    if (window != shown_window) return;
    window_steps->valid = false;
    repeating = false;
}

void steps_forget_bitmap(int bitmap) {
    if (bitmap != listed_bitmap) return;
    listed_bitmap = -1;
    bitmap_steps->valid = false;
    repeating = false;
}

void steps_reset() {
    listed_bitmap = -1;
    shown_window = -1;
    bitmap_steps->valid = window_steps->valid = false;
    repeating = false;
}
