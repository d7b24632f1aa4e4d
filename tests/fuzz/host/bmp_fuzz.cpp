// The BMP reader over arbitrary bytes: it must refuse or decode, never read past the data. It runs with the
// largest limits a program gives it, Win32's bitmaps'.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host.h"
#include "win32_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so any read past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    HostBmp bmp;
    const size_t max_bytes = static_cast<size_t>(MaxBitmapPixels) * 4;
    if (host_bmp_read(bytes.data(), bytes.size(), MaxBitmapSide, max_bytes, &bmp, nullptr) != 0) return 0;
    // Left unset: the decoder writes every pixel itself, and a large picture costs one pass, not two.
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[static_cast<size_t>(bmp.w) * bmp.h]);
    const char* reason = "";
    host_bmp_decode(bytes.data(), bytes.size(), bmp, pixels.get(), bmp.w, &reason);
    return 0;
}
