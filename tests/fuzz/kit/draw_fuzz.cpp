// The kit's drawing under libFuzzer: pictures of any size the kit accepts and texts of any bytes, drawn at
// any position, bright and target, with clears and presents between. The input is a list of steps; each
// step's first byte, modulo 6, says what it does and the bytes after it how:
//   0 build a picture: slot, width and height (16 bits each), flags, pattern seed
//   1 draw a picture:  slot, x and y (32 bits each), transparency
//   2 draw a text:     x and y (32 bits each), colour (16 bits), length, the Shift-JIS bytes
//   3 draw bright:     red, green, blue
//   4 the screens:     back or front target, clear, present
//   5 load a picture file of up to 64x64 and draw it once kept and once loaded for the draw
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files.h"
#include "host_headless.h"
#include "kit.h"
#include "kit_internal.h"
#include "kit_picture.h"
#include "pictures.h"
#include "resources.h"

extern const ProgramResource program_resources[] = {{0, nullptr, nullptr, 0}};
extern const int program_resource_count = 0;

namespace {

// Sides up to the kit's own limit; the area, the pixels built and the presents of one input are bounded
// so that each input stays quick.
constexpr size_t MaxFuzzPixels = size_t{1} << 15;
constexpr size_t MaxPixelsBuilt = size_t{1} << 16;
constexpr int MaxPresents = 1;
constexpr int Slots = 4;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    size_t pixels_built = 0;
    int presents = 0;
    bool more() const { return at < size; }
    uint32_t byte() { return at < size ? data[at++] : 0; }
    uint32_t u16() { return byte() | byte() << 8; }
    int32_t i32() { return static_cast<int32_t>(u16() | u16() << 16); }
};

// Runs of every kind of pixel the layers tell apart: transparent, pure black, near black, colours and
// half transparent ones.
void fill_pattern(uint32_t* argb, size_t count, uint32_t seed, bool blend) {
    const uint32_t kinds[] = {0x00ff00ff, 0xff000000, 0xff000100, 0xffc08040, 0xff2050f0, 0x80e0e0e0, 0x40000000};
    size_t i = 0;
    while (i < count) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t pixel = kinds[(seed >> 16) % (blend ? 7 : 5)];
        for (size_t run = 1 + (seed >> 8) % 300; run > 0 && i < count; --run) argb[i++] = pixel;
    }
}

void build(Reader& in, KitPicture* pictures) {
    KitPicture& picture = pictures[in.byte() % Slots];
    if (picture.used) kit_picture_release(&picture);
    size_t w = 1 + in.u16() % KitMaxPictureSide, h = 1 + in.u16() % KitMaxPictureSide;
    if (w * h > MaxFuzzPixels) h = MaxFuzzPixels / w;
    const uint32_t flags = in.byte();
    const int only_flag = static_cast<int>(flags % 3) - 1;  // both, 0 or 1
    const bool blend = (flags & 4) != 0, companion = (flags & 8) != 0;
    const uint32_t seed = in.u16() | in.u16() << 16;
    if (in.pixels_built + w * h > MaxPixelsBuilt) return;
    in.pixels_built += w * h;
    KitDecoded decoded{};
    decoded.w = static_cast<int>(w);
    decoded.h = static_cast<int>(h);
    decoded.argb = static_cast<uint32_t*>(std::malloc(w * h * sizeof(uint32_t)));
    std::vector<uint8_t> alpha(companion ? w * h : 0);
    if (decoded.argb == nullptr) return;
    fill_pattern(decoded.argb, w * h, seed, blend);
    for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<uint8_t>(seed >> (i % 24));
    const char* reason = "";
    kit_picture_build(decoded, companion ? alpha.data() : nullptr, only_flag, &picture, &reason);
    kit_decoded_free(&decoded);
}

void draw_picture(Reader& in, const KitPicture* pictures) {
    const KitPicture& picture = pictures[in.byte() % Slots];
    const int x = in.i32(), y = in.i32();
    const int transparent = static_cast<int>(in.byte() & 1);
    if (picture.used) kit_picture_draw(picture, kit_target_for_writing(), x, y, transparent);
}

void draw_text(Reader& in) {
    const int x = in.i32(), y = in.i32();
    const int colour = static_cast<int>(in.u16());
    // Up to the game's 2048 bytes and past them, to reach the cut.
    size_t length = in.byte() * 9;
    if (length > in.size - in.at) length = in.size - in.at;
    std::vector<char> text(in.data + in.at, in.data + in.at + length);
    in.at += length;
    text.push_back('\0');
    kit_draw_formatted_text(x, y, colour, "%s", text.data());
}

void screens(Reader& in) {
    const uint32_t what = in.byte();
    kit_set_draw_target((what & 1) != 0 ? KitDrawTargetFront : KitDrawTargetBack);
    if ((what & 2) != 0) kit_clear_draw_target();
    if ((what & 4) != 0 && in.presents++ < MaxPresents) kit_present_frame();
    if ((what & 8) != 0) kit_process_messages();
}

// The kit's files (its log, the pictures) live in a folder of their own, removed when the fuzzer ends;
// the fuzzer's own paths stay relative to where it was started.
const ScratchFolder& kit_folder() {
    static const ScratchFolder folder("fuzz-kit-draw");
    return folder;
}

void load_and_draw(Reader& in) {
    const int w = static_cast<int>(1 + in.byte() % 64), h = static_cast<int>(1 + in.byte() % 64);
    const uint32_t seed = in.u16();
    const int x = in.i32(), y = in.i32();
    Pixels pixels(static_cast<size_t>(w) * h);
    fill_pattern(pixels.data(), pixels.size(), seed, (seed & 1) != 0);
    const WorkingFolder here(kit_folder().path());
    write_file("image/f.btr", make_bgra(w, h, pixels));
    const int handle = kit_load_image("image\\f.btr", 0);
    kit_draw_image(x, y, handle, static_cast<int>(seed >> 1 & 1));
    kit_free_image(handle);
    kit_load_and_draw_image(x, y, "image\\f.btr", static_cast<int>(seed >> 2 & 1));
}

bool start_kit() {
    const WorkingFolder here(kit_folder().path());
    if (mkdir("image", 0700) != 0) return false;
    headless_reset();
    kit_set_window_title("KitDrawFuzz");
    return kit_init() == 0;
}

}  // namespace

// fontconfig keeps caches for the life of the process that the leak checker would report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = start_kit();
    if (!started) std::abort();
    KitPicture pictures[Slots] = {};
    kit_set_draw_target(KitDrawTargetBack);
    kit_set_draw_bright(255, 255, 255);
    Reader in{data, size};
    while (in.more()) {
        switch (in.byte() % 6) {
            case 0:
                build(in, pictures);
                break;
            case 1:
                draw_picture(in, pictures);
                break;
            case 2:
                draw_text(in);
                break;
            case 3:
                kit_set_draw_bright(static_cast<int>(in.byte()), static_cast<int>(in.byte()),
                                    static_cast<int>(in.byte()));
                break;
            case 4:
                screens(in);
                break;
            default:
                load_and_draw(in);
                break;
        }
    }
    for (KitPicture& picture : pictures) {
        if (picture.used) kit_picture_release(&picture);
    }
    kit_free_all_pictures();  // also the one kept from kit_load_and_draw_image: each input starts afresh
    return 0;
}
