// First byte, modulo 4: what reads the rest, with the limits a game runs with. 0: the picture decoders of
// the kit's own and the host's checks in front of its decoders; 1: the archive reader; 2: the whole decoding
// a load goes through, the host's decoders behind those checks included; 3: that decoding and the drawing
// layers built from it, within the pictures' budget.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "host_image_check.h"
#include "kit_archive.h"
#include "kit_decode.h"
#include "kit_internal.h"
#include "kit_picture.h"
#include "resources.h"

// The layers come with the rest of the kit, which links against a program's resources; the code fuzzed
// here uses none.
extern const ProgramResource program_resources[] = {{0, "", nullptr, 0}};
extern const int program_resource_count = 0;

namespace {

void decoders(const unsigned char* data, size_t size) {
    const char* reason = "";
    KitDecoded picture{};
    if (kit_decode_dds(data, size, KitMaxPictureSide, KitMaxPictureBytes, &picture, &reason) == 0) {
        kit_decoded_free(&picture);
    }
    if (kit_decode_bgra(data, size, KitMaxPictureSide, KitMaxPictureBytes, &picture, &reason) == 0) {
        kit_decoded_free(&picture);
    }
    uint64_t w = 0, h = 0;
    host_check_png(data, size, &w, &h, &reason);
    host_check_jpeg(data, size, &w, &h, &reason);
    host_check_tga(data, size, &w, &h, &reason);
    HostBmp bmp;
    host_bmp_read(data, size, KitMaxPictureSide, KitMaxPictureBytes, &bmp, &reason);
}

void whole_decoding(const unsigned char* data, size_t size, bool build) {
    const char* reason = "";
    KitDecoded decoded{};
    if (kit_decode_picture(data, size, KitMaxPictureSide, KitMaxPictureBytes, &decoded, &reason) != 0) return;
    if (build) {
        KitPicture picture{};
        if (kit_picture_build(decoded, nullptr, KitPictureBothFlags, &picture, &reason) == KitOk) {
            kit_picture_release(&picture);
        }
        if (kit_picture_budget_left() != KitMaxHeldPictureBytes) std::abort();  // every byte given back
    }
    kit_decoded_free(&decoded);
}

void archive(const unsigned char* data, size_t size) {
    const char* reason = "";
    KitArchive* opened = nullptr;
    if (kit_archive_open_memory(data, size, &opened, &reason) != KitOk) return;
    // The seed archives hold these names.
    for (const char* name : {"a.png", "b.btr", "\xe3\x83\x9e.btr"}) {
        unsigned char* bytes = nullptr;
        size_t length = 0;
        kit_archive_read(opened, name, name, KitMaxFileBytes, &bytes, &length, &reason);
        std::free(bytes);
    }
    kit_archive_close(opened);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 4) {
        case 0:
            decoders(data + 1, size - 1);
            break;
        case 1:
            archive(data + 1, size - 1);
            break;
        case 2:
            whole_decoding(data + 1, size - 1, false);
            break;
        default:
            whole_decoding(data + 1, size - 1, true);
            break;
    }
    return 0;
}
