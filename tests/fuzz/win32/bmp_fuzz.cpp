// The BMP reader over arbitrary bytes: it must refuse or decode, never read past the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so any read past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    BmpInfo info;
    if (!bmp_read_info(bytes.data(), bytes.size(), &info)) return 0;
    // RLE headers may claim large pictures from few bytes; keep each run's memory small.
    if (static_cast<int64_t>(info.width) * info.height > 4 * 1024 * 1024) return 0;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.width) * info.height);
    bmp_decode(bytes.data(), bytes.size(), info, pixels.data(), info.width);
    return 0;
}
