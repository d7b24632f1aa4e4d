// First byte: what reads the rest. 0: the picture decoders of the kit's own and the file checks in
// front of the host's; 1: the archive reader.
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
    if (data[0] % 2 == 0) decoders(data + 1, size - 1);
    else archive(data + 1, size - 1);
    return 0;
}
