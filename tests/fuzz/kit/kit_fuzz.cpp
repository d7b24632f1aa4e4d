// First byte, modulo 3: what reads the rest. 0: the picture decoders of the kit's own and the file checks
// in front of the host's; 1: the archive reader; 2: the whole decoding a load goes through, the host's
// decoders behind those checks included.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "kit_archive.h"
#include "kit_decode.h"

namespace {

constexpr int MaxSide = 4096;
constexpr size_t MaxBytes = size_t{64} * 1024 * 1024;

void decoders(const unsigned char* data, size_t size) {
    const char* reason = "";
    KitDecoded picture{};
    if (kit_decode_dds(data, size, MaxSide, MaxBytes, &picture, &reason) == 0) kit_decoded_free(&picture);
    if (kit_decode_bgra(data, size, MaxSide, MaxBytes, &picture, &reason) == 0) kit_decoded_free(&picture);
    kit_check_png(data, size, &reason);
    kit_check_jpeg(data, size, &reason);
    kit_check_bmp(data, size, &reason);
    kit_check_tga(data, size, &reason);
}

void whole_decoding(const unsigned char* data, size_t size) {
    const char* reason = "";
    KitDecoded picture{};
    if (kit_decode_picture(data, size, MaxSide, MaxBytes, &picture, &reason) == 0) kit_decoded_free(&picture);
}

void archive(const unsigned char* data, size_t size) {
    const char* reason = "";
    KitArchive* opened = kit_archive_open_memory(data, size, &reason);
    if (opened == nullptr) return;
    // The seed archives hold these names.
    for (const char* name : {"a.png", "b.btr", "\xe3\x83\x9e.btr"}) {
        unsigned char* bytes = nullptr;
        size_t length = 0;
        kit_archive_read(opened, name, name, MaxBytes, &bytes, &length, &reason);
        std::free(bytes);
    }
    kit_archive_close(opened);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0:
            decoders(data + 1, size - 1);
            break;
        case 1:
            archive(data + 1, size - 1);
            break;
        default:
            whole_decoding(data + 1, size - 1);
            break;
    }
    return 0;
}
