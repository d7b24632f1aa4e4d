// Shift-JIS texts under libFuzzer: the host's conversion to UTF-8 and to a host path, its character
// length, and the kit's cut of a text too long for its buffer. First byte: the size of the output buffer
// and where the text is cut; the rest: the text. Buffers are of their exact size, so the sanitizer sees
// any byte written past them.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host.h"
#include "kit_internal.h"
#include "resources.h"

// The kit needs a resource table to link; this program has no resources.
extern const ProgramResource program_resources[] = {{0, nullptr, nullptr, 0}};
extern const int program_resource_count = 0;

namespace {

// Length of the well-formed UTF-8 sequence at s (no overlong forms, no surrogates, at most U+10FFFF),
// 0 if there is none.
size_t utf8_sequence(const unsigned char* s, size_t left) {
    const unsigned char c = s[0];
    if (c < 0x80) return 1;
    size_t length = 0;
    uint32_t code = 0;
    uint32_t least = 0;
    if (c >= 0xc2 && c <= 0xdf) {
        length = 2, code = c & 0x1f, least = 0x80;
    } else if (c >= 0xe0 && c <= 0xef) {
        length = 3, code = c & 0x0f, least = 0x800;
    } else if (c >= 0xf0 && c <= 0xf4) {
        length = 4, code = c & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (length > left) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xc0) != 0x80) return 0;
        code = code << 6 | (s[i] & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

// The common contract of both conversions: a result shorter than the buffer, NUL-terminated right after
// it, well-formed UTF-8 without a NUL inside.
void check_converted(const char* out, size_t out_size, size_t written) {
    if (out_size == 0) {
        if (written != 0) std::abort();
        return;
    }
    if (written >= out_size || out[written] != '\0' || std::strlen(out) != written) std::abort();
    const unsigned char* s = reinterpret_cast<const unsigned char*>(out);
    for (size_t at = 0; at < written;) {
        const size_t length = utf8_sequence(s + at, written - at);
        if (length == 0) std::abort();
        at += length;
    }
}

// A result cut by a small buffer is the whole result up to a character boundary, and the character after
// it would not have fitted.
void check_cut_result(const char* cut, size_t cut_length, const char* whole, size_t whole_length, size_t out_size) {
    if (out_size == 0) return;
    if (cut_length > whole_length || std::memcmp(cut, whole, cut_length) != 0) std::abort();
    if (cut_length < whole_length) {
        const size_t next =
            utf8_sequence(reinterpret_cast<const unsigned char*>(whole) + cut_length, whole_length - cut_length);
        if (next == 0 || cut_length + next < out_size) std::abort();
    }
}

bool has_replacement(const char* utf8) { return std::strstr(utf8, "\xef\xbf\xbd") != nullptr; }

void character_length(const char* text, size_t length) {
    if (host_sjis_char_length(text, 0) != 0) std::abort();
    if (length == 0) return;
    const size_t first = host_sjis_char_length(text, length);
    const bool pair = length >= 2 && host_sjis_lead_byte(static_cast<unsigned char>(text[0]));
    if (first != 1 && !(first == 2 && pair)) std::abort();
}

void conversion(const char* text, size_t length, size_t out_size) {
    // Each Shift-JIS byte gives at most three UTF-8 bytes: the kit's text buffer counts on it.
    const size_t whole_size = 3 * length + 1;
    std::vector<char> whole(whole_size);
    const size_t whole_length = host_sjis_to_utf8(text, length, whole.data(), whole_size);
    check_converted(whole.data(), whole_size, whole_length);
    std::vector<char> roomier(whole_size + 16);
    if (host_sjis_to_utf8(text, length, roomier.data(), roomier.size()) != whole_length) std::abort();
    // The conversion stops at a NUL.
    const size_t before_nul = strnlen(text, length);
    if (host_sjis_to_utf8(text, before_nul, roomier.data(), roomier.size()) != whole_length) std::abort();

    std::vector<char> small(out_size);
    const size_t small_length = host_sjis_to_utf8(text, length, small.data(), out_size);
    check_converted(small.data(), out_size, small_length);
    check_cut_result(small.data(), small_length, whole.data(), whole_length, out_size);
    if (host_sjis_to_utf8(text, length, nullptr, 0) != 0) std::abort();
}

void game_path(const char* text, size_t length, size_t out_size) {
    std::vector<char> path(text, text + length);
    path.push_back('\0');
    const size_t whole_size = 3 * length + 1;
    std::vector<char> whole(whole_size);
    const size_t whole_length = host_game_path(path.data(), whole.data(), whole_size);
    check_converted(whole.data(), whole_size, whole_length);
    // Every separator is the host's, also where a backslash is the second byte of a character.
    if (std::memchr(whole.data(), '\\', whole_length) != nullptr) std::abort();
    std::vector<char> small(out_size);
    const size_t small_length = host_game_path(path.data(), small.data(), out_size);
    check_converted(small.data(), out_size, small_length);
    check_cut_result(small.data(), small_length, whole.data(), whole_length, out_size);
}

// The kit's cut of the text's first `limit` bytes.
void text_cut(const char* text, size_t length, size_t limit) {
    const size_t kept = kit_sjis_cut(text, limit);
    // Only a lead byte whose second byte lies past the limit is left out.
    if (kept > limit || limit - kept > 1) std::abort();
    if (kept < limit && !host_sjis_lead_byte(static_cast<unsigned char>(text[kept]))) std::abort();
    // The cut falls between two characters of the whole text as the conversion reads them...
    size_t at = 0;
    while (at < kept) at += host_sjis_char_length(text + at, length - at);
    if (at != kept) std::abort();
    // ...so a text that converts cleanly still does once cut.
    std::vector<char> whole(3 * length + 1), cut(3 * length + 1);
    host_sjis_to_utf8(text, length, whole.data(), whole.size());
    host_sjis_to_utf8(text, kept, cut.data(), cut.size());
    if (!has_replacement(whole.data()) && has_replacement(cut.data())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t out_size = data[0];
    const size_t length = size - 1;
    // A copy of its exact length, so that any read past the text is seen.
    char* text = static_cast<char*>(std::malloc(length > 0 ? length : 1));
    if (length > 0) std::memcpy(text, data + 1, length);
    character_length(text, length);
    conversion(text, length, out_size);
    game_path(text, length, out_size);
    text_cut(text, length, length);
    text_cut(text, length, out_size < length ? out_size : length);
    std::free(text);
    return 0;
}
