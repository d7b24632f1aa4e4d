// Shift-JIS (code page 932) text and game paths, turned into the host's UTF-8.
#include <iconv.h>

#include <cstring>

#include "host.h"

namespace {
// Trail bytes overlap ASCII: 0x5c, the backslash, is in range, so text must be walked by whole
// characters.
bool is_trail_byte(unsigned char c) { return c >= 0x40 && c <= 0xfc && c != 0x7f; }

const char replacement_utf8[] = "\xef\xbf\xbd";  // U+FFFD

// One converter for the process; the programs are single-threaded.
iconv_t cp932_converter() {
    // A failed open is remembered too; then ASCII still converts and everything else becomes
    // U+FFFD.
    static iconv_t converter = iconv_open("UTF-8", "CP932");
    return converter;
}

// Converts one Shift-JIS character into utf8 (room for 4 bytes). Returns its length, 0 if invalid.
size_t convert_character(const char* sjis, size_t length, char* utf8) {
    iconv_t converter = cp932_converter();
    if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
    // Puts the converter back in its initial state, so an earlier failed character cannot affect
    // this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(sjis);
    size_t in_left = length;
    char* out = utf8;
    size_t out_left = 4;
    // Input left over counts as invalid too, so a success has used the whole character.
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<size_t>(-1) || in_left != 0) return 0;
    return 4 - out_left;
}

size_t convert(const char* sjis, size_t sjis_len, char* out, size_t out_size, bool backslash_to_slash) {
    if (out == nullptr || out_size == 0) return 0;
    size_t written = 0;
    size_t at = 0;
    if (sjis == nullptr) sjis_len = 0;
    while (at < sjis_len && sjis[at] != '\0') {
        // At least 1 here, since bytes remain, so the loop moves on.
        const size_t length = host_sjis_char_length(sjis + at, sjis_len - at);
        char utf8[4];
        size_t utf8_length = 0;
        const unsigned char first = static_cast<unsigned char>(sjis[at]);
        if (first < 0x80) {
            // Only a character's first byte gets here. In 0x83 0x5c the second byte belongs to the
            // character and does not become a slash.
            utf8[0] = backslash_to_slash && first == '\\' ? '/' : static_cast<char>(first);
            utf8_length = 1;
        } else {
            utf8_length = convert_character(sjis + at, length, utf8);
        }
        const char* piece = utf8;
        if (utf8_length == 0) {
            // Only the bad byte is replaced; the byte after it starts the next character.
            piece = replacement_utf8;
            utf8_length = 3;
            at += 1;
        } else {
            at += length;
        }
        // With out_size 4 a three-byte character fits, as 3 >= 4 is false; with out_size 3 it is
        // dropped and the text ends.
        if (written + utf8_length >= out_size) break;  // never split a character, keep room for the NUL
        std::memcpy(out + written, piece, utf8_length);
        written += utf8_length;
    }
    out[written] = '\0';
    return written;
}
}  // namespace

// A lead byte without a valid trail byte counts 1, which lets convert replace that byte alone.
size_t host_sjis_char_length(const char* s, size_t len) {
    if (s == nullptr || len == 0) return 0;
    const unsigned char first = static_cast<unsigned char>(s[0]);
    if (host_sjis_lead_byte(first) && len >= 2 && is_trail_byte(static_cast<unsigned char>(s[1]))) return 2;
    return 1;
}

size_t host_sjis_to_utf8(const char* sjis, size_t sjis_len, char* out, size_t out_size) {
    return convert(sjis, sjis_len, out, out_size, false);
}

size_t host_game_path(const char* sjis_path, char* out, size_t out_size) {
    // A null path has length 0 and gives an empty string.
    const size_t length = sjis_path != nullptr ? std::strlen(sjis_path) : 0;
    return convert(sjis_path, length, out, out_size, true);
}

// A NUL comes back as 0 and is stepped over as well, so the caller must stop there. For e2 82 ac
// the code grows from 0x2 to 0x82 to 0x20ac.
uint32_t host_utf8_next(const unsigned char** p) {
    const unsigned char* s = *p;
    uint32_t code;
    int extra;
    if (s[0] < 0x80) {
        code = s[0], extra = 0;
    } else if ((s[0] & 0xe0) == 0xc0) {
        code = s[0] & 0x1f, extra = 1;
    } else if ((s[0] & 0xf0) == 0xe0) {
        code = s[0] & 0x0f, extra = 2;
    } else if ((s[0] & 0xf8) == 0xf0) {
        code = s[0] & 0x07, extra = 3;
    } else {
        code = 0xfffd, extra = 0;
    }
    ++s;
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed and starts the next call. A
        // terminating NUL stops here too, so a cut-off sequence is not read past its end.
        if ((*s & 0xc0) != 0x80) return *p = s, 0xfffd;
        code = (code << 6) | (*s++ & 0x3f);
    }
    *p = s;
    return code;
}
