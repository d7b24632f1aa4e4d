/*
 * Walks the structure of PNG, JPEG and TGA data without decoding pixels, and reports the width and
 * height the headers state. The three check functions return 0 or, through host_fail, -1 with a
 * reason; host_image_size_allowed then judges the stated size against the caller's limits. The
 * walkers keep their offset within the data and compare lengths with size - offset, so that a huge
 * stated length cannot wrap the sum.
 */
#include "host_image_check.h"

#include <cstring>

#include "host.h"
#include "host_bytes.h"

namespace {

// The data of a scan runs to the next marker that is neither a stuffed 0x00 nor a restart marker: the
// offset of that marker's 0xff, or 0 when the file ends first.
size_t end_of_scan(const unsigned char* data, size_t size, size_t offset) {
    // A 0xff data byte is written as ff 00, and ff d0 to ff d7 are restart markers inside the
    // scan; both are stepped over. For ff ff d9 the result is the first ff, since repeated ones
    // are fill. As a scan follows other segments, offset 0 is free to mean failure.
    while (true) {
        const void* found = offset < size ? std::memchr(data + offset, 0xff, size - offset) : nullptr;
        if (found == nullptr) return 0;
        const size_t at = static_cast<size_t>(static_cast<const unsigned char*>(found) - data);
        size_t next = at + 1;
        while (next < size && data[next] == 0xff) ++next;
        if (next >= size) return 0;
        if (data[next] != 0x00 && (data[next] < 0xd0 || data[next] > 0xd7)) return at;
        offset = next + 1;
    }
}

}  // namespace

// The sides are tested before the product: with both at most 2^31 - 1, w * h * 4 still fits in 64
// bits. The 4 is the bytes per pixel of the decoded picture, not of the file.
int host_image_size_allowed(uint64_t w, uint64_t h, int max_side, size_t max_bytes, const char** reason) {
    if (w == 0 || h == 0) return host_fail(reason, "width or height is 0");
    if (w > static_cast<uint64_t>(max_side) || h > static_cast<uint64_t>(max_side))
        return host_fail(reason, "width or height too large");
    if (w * h * 4 > max_bytes) return host_fail(reason, "picture too large");
    return 0;
}

bool host_tga_header_plausible(const unsigned char* data, size_t size) {
    if (size < 18) return false;
    unsigned colour_map_type = data[1], image_type = data[2], bits = data[16];
    if (colour_map_type > 1) return false;
    // Types 1, 2 and 3 are colour-mapped, true-colour and grey pictures; adding 8 gives their
    // run-length forms. The allowed depths differ by type, and a mapped picture must also bring
    // its map.
    switch (image_type) {
        case 1:
        case 9:
            return colour_map_type == 1 && bits == 8;
        case 2:
        case 10:
            return bits == 15 || bits == 16 || bits == 24 || bits == 32;
        case 3:
        case 11:
            return bits == 8 || bits == 16;
        default:
            return false;
    }
}

int host_check_png(const unsigned char* data, size_t size, uint64_t* w, uint64_t* h, const char** reason) {
    static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (size < 8 || std::memcmp(data, signature, 8) != 0) return host_fail(reason, "not a PNG file");
    size_t offset = 8;
    bool first = true;
    while (true) {
        // A chunk takes 12 bytes besides its data: length, type and checksum, four each. The
        // checksum is not compared.
        if (size - offset < 12) return host_fail(reason, "truncated PNG file");
        uint64_t length = host_be32(data + offset);
        const unsigned char* type = data + offset + 4;
        if (length > size - offset - 12) return host_fail(reason, "PNG chunk exceeds the file");
        if (first) {
            // The first chunk must be IHDR with 13 bytes of data. Together with the length test
            // above, this guarantees that the size fields at offsets 16 and 20 are present.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return host_fail(reason, "corrupt PNG header");
            *w = host_be32(data + 16);
            *h = host_be32(data + 20);
        }
        first = false;
        // Moves on by at least 12 bytes, so the loop ends at IEND or runs out of data.
        offset += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0) return 0;
    }
}

// Every segment and every scan's entropy-coded data is walked up to the end marker, so that a cut file,
// or one of more scans than any encoder writes, is refused before the decoder makes a pass for each scan.
int host_check_jpeg(const unsigned char* data, size_t size, uint64_t* w, uint64_t* h, const char** reason) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8 || data[2] != 0xff) return host_fail(reason, "not a JPEG file");
    *w = *h = 0;
    int scans = 0;
    size_t offset = 2;
    while (true) {
        if (offset < size && data[offset] != 0xff) return host_fail(reason, "corrupt JPEG file");
        while (offset < size && data[offset] == 0xff) ++offset;  // a marker and its fill bytes
        if (offset >= size) return host_fail(reason, "truncated JPEG file");
        const unsigned marker = data[offset++];
        // The end marker counts just after a scan has been seen. Bytes following it are not
        // examined.
        if (marker == 0xd9) return scans > 0 ? 0 : host_fail(reason, "JPEG file without a scan");
        // These markers stand alone, with no length field to read.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;
        if (marker == 0x00 || marker == 0xd8) return host_fail(reason, "corrupt JPEG file");
        if (size - offset < 2) return host_fail(reason, "truncated JPEG file");
        // The length includes its own two bytes, so less than 2 is impossible and offset + length
        // is the end of the segment.
        const uint32_t length = host_be16(data + offset);
        if (length < 2 || length > size - offset) return host_fail(reason, "JPEG segment exceeds the file");
        // Codes c0 to cf start a frame except c4, c8 and cc, which have other uses.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        // The first frame with a width gives the size; 7 bytes reach past the height at 3 and the
        // width at 5. With no such frame both can stay 0, which host_image_size_allowed refuses.
        if (frame && *w == 0 && length >= 7) {
            *h = host_be16(data + offset + 3);
            *w = host_be16(data + offset + 5);
        }
        offset += length;
        if (marker != 0xda) continue;
        if (++scans > HostMaxJpegScans) return host_fail(reason, "JPEG file of more scans than any encoder writes");
        // Continues at the marker that ended the scan, so its 0xff satisfies the test at the top
        // of the loop.
        offset = end_of_scan(data, size, offset);
        if (offset == 0) return host_fail(reason, "truncated JPEG file");
    }
}

int host_check_tga(const unsigned char* data, size_t size, uint64_t* w, uint64_t* h, const char** reason) {
    if (!host_tga_header_plausible(data, size)) return host_fail(reason, "unknown picture format");
    *w = host_le16(data + 12);
    *h = host_le16(data + 14);
    if (*w == 0 || *h == 0) return host_fail(reason, "width or height is 0");
    // Bits per map entry are rounded up to whole bytes: 15 bits take 2 bytes, and 256 entries of
    // 24 bits take 768.
    uint64_t map_bytes = data[1] ? uint64_t{host_le16(data + 5)} * ((data[7] + 7u) / 8) : 0;
    uint64_t offset = 18 + uint64_t{data[0]} + map_bytes;
    uint64_t pixel_bytes = (data[16] + 7u) / 8;
    if (offset > size) return host_fail(reason, "TGA header exceeds the file");
    // Types below 9 are uncompressed, so a multiplication settles it; extra bytes after the pixels
    // are accepted.
    if (data[2] < 9) return *w * *h * pixel_bytes > size - offset ? host_fail(reason, "TGA sizes exceed the file") : 0;
    // Run-length packets: walk them to be sure they cover every pixel.
    uint64_t pixels = 0;
    while (pixels < *w * *h) {
        if (offset >= size) return host_fail(reason, "truncated TGA file");
        unsigned header = data[offset++];
        // The low seven bits hold the count less one, and the high bit marks a repeated pixel. At
        // 24 bits, 0x83 means 4 pixels from 3 bytes and 0x03 means 4 pixels from 12. A last packet
        // may run past the picture's end and still pass.
        uint64_t count = (header & 0x7f) + 1u;
        uint64_t bytes = (header & 0x80) ? pixel_bytes : count * pixel_bytes;
        if (bytes > size - offset) return host_fail(reason, "truncated TGA file");
        offset += bytes;
        pixels += count;
    }
    return 0;
}
