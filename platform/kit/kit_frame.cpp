// The steps a frame draws into the back screen, kept in a list beside the drawing. A frame that clears the
// screen and then draws just what the frame shown drew is that same picture, so it is neither drawn nor
// compared again: a game that redraws a still screen in every frame then costs next to nothing. While a
// frame repeats the one shown, its steps wait; the first that differs draws those and itself, and every
// later step of that frame is drawn at once, as it would be without the list.
#include <cstring>
#include <utility>

#include "kit_internal.h"
#include "kit_picture.h"

namespace {

enum StepKind : uint8_t { StepClear, StepPicture, StepText };

struct Step {
    StepKind kind;
    uint8_t transparent;
    uint8_t bright_r, bright_g, bright_b;
    uint16_t colour;
    int x, y;
    const KitPicture* picture;  // only while this frame is drawn; lists are compared by serial
    uint64_t picture_serial;
    uint32_t text_at, text_length;
};

// Far more than a frame of the game draws (a few dozen steps, a few hundred bytes of text); a frame of
// more is simply drawn as it comes.
constexpr int MaxSteps = 1024;
constexpr size_t MaxTextBytes = size_t{64} << 10;
static_assert(KitTextBufferSize <= MaxTextBytes, "a text always fits an empty list");

struct FrameSteps {
    Step steps[MaxSteps];
    int count;
    char text[MaxTextBytes];
    size_t text_used;
    bool whole;  // every step of the frame is in the list, and all went to the back screen
};

FrameSteps lists[2];
FrameSteps* drawing = &lists[0];  // this frame's
FrameSteps* shown = &lists[1];    // the frame last presented
// This frame's steps so far repeat the shown frame's and have not been drawn: the back screen still
// holds the frame shown.
bool waiting;

bool same_step(const Step& a, const char* a_text, const Step& b, const char* b_text) {
    if (a.kind != b.kind || a.x != b.x || a.y != b.y) return false;
    switch (a.kind) {
        case StepClear:
            return true;
        case StepPicture:
            return a.picture_serial == b.picture_serial && a.transparent == b.transparent && a.bright_r == b.bright_r &&
                   a.bright_g == b.bright_g && a.bright_b == b.bright_b;
        case StepText:
            return a.colour == b.colour && a.text_length == b.text_length &&
                   std::memcmp(a_text, b_text, a.text_length) == 0;
    }
    return false;
}

void run(const Step& step, const char* text) {
    switch (step.kind) {
        case StepClear:
            std::memset(kit_target_for_writing(true), 0, KitScreenPixels * sizeof(uint16_t));
            break;
        case StepPicture: {
            const int r = kit.bright_r, g = kit.bright_g, b = kit.bright_b;
            const bool other_bright = step.bright_r != r || step.bright_g != g || step.bright_b != b;
            if (other_bright) kit_set_draw_bright(step.bright_r, step.bright_g, step.bright_b);
            kit_picture_draw(*step.picture, kit_target_for_writing(), step.x, step.y, step.transparent);
            if (other_bright) kit_set_draw_bright(r, g, b);
            break;
        }
        case StepText:
            kit_text_draw(step.x, step.y, text, step.text_length, step.colour);
            break;
    }
}

// A step of this frame: listed, then left waiting while the frame still repeats the one shown, else drawn.
void take(Step step, const char* text) {
    const bool listed = kit.draw_target == KitDrawTargetBack && drawing->whole && drawing->count < MaxSteps &&
                        (step.kind != StepText || step.text_length <= MaxTextBytes - drawing->text_used);
    if (!listed) {
        kit_frame_settle();
        drawing->whole = false;
        run(step, text);
        return;
    }
    if (step.kind == StepText) {
        step.text_at = static_cast<uint32_t>(drawing->text_used);
        std::memcpy(drawing->text + drawing->text_used, text, step.text_length);
        drawing->text_used += step.text_length;
    }
    const int index = drawing->count++;
    drawing->steps[index] = step;
    const char* listed_text = drawing->text + step.text_at;
    if (!waiting) {
        run(step, listed_text);
        return;
    }
    if (index < shown->count) {
        const Step& before = shown->steps[index];
        if (same_step(step, listed_text, before, shown->text + before.text_at)) return;
    }
    kit_frame_settle();  // draws this step too
}

}  // namespace

void kit_frame_reset() {
    waiting = false;
    lists[0].count = lists[1].count = 0;
    lists[0].text_used = lists[1].text_used = 0;
    lists[0].whole = true;
    lists[1].whole = false;
}

void kit_frame_clear() { take(Step{StepClear, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0}, nullptr); }

void kit_frame_picture(const KitPicture& picture, int x, int y, int transparent) {
    take(Step{StepPicture, static_cast<uint8_t>(transparent != 0), static_cast<uint8_t>(kit.bright_r),
              static_cast<uint8_t>(kit.bright_g), static_cast<uint8_t>(kit.bright_b), 0, x, y, &picture, picture.serial,
              0, 0},
         nullptr);
}

void kit_frame_text(int x, int y, uint16_t colour, const char* sjis, size_t length) {
    take(Step{StepText, 0, 0, 0, 0, colour, x, y, nullptr, 0, 0, static_cast<uint32_t>(length)}, sjis);
}

void kit_frame_settle() {
    if (!waiting) return;
    waiting = false;
    // Every step that waits was taken for the back screen, whatever the target is now.
    const int target = kit.draw_target;
    kit.draw_target = KitDrawTargetBack;
    for (int i = 0; i < drawing->count; ++i) run(drawing->steps[i], drawing->text + drawing->steps[i].text_at);
    kit.draw_target = target;
}

void kit_frame_not_whole() {
    kit_frame_settle();
    drawing->whole = false;
}

bool kit_frame_repeats_shown() { return waiting && drawing->count == shown->count; }

void kit_frame_presented() {
    std::swap(drawing, shown);
    drawing->count = 0;
    drawing->text_used = 0;
    drawing->whole = true;
    // Only a frame that starts from a cleared screen is the same picture whenever its steps are the same.
    waiting = shown->whole && shown->count > 0 && shown->steps[0].kind == StepClear;
}
