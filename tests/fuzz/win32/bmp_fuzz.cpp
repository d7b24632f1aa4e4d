// The BMP reader over arbitrary bytes: it must refuse or decode, never read past the data. The reader's
// own limit bounds each picture, as in the program.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so any read past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    BmpInfo info;
    if (!bmp_read_info(bytes.data(), bytes.size(), &info)) return 0;
    // Left unset: the decoder writes every pixel itself, and a large picture costs one pass, not two.
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[static_cast<size_t>(info.width) * info.height]);
    bmp_decode(bytes.data(), bytes.size(), info, pixels.get(), info.width);
    return 0;
}
