/*
 * Converts a whole text between CP932 and UTF-8 with a single iconv call, or throws.
 */
#include "text.h"

#include <iconv.h>

#include <stdexcept>

namespace {

std::string convert(const std::string& text, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    // iconv_open reports failure as -1 cast to its handle type, not as null.
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::invalid_argument(std::string("no iconv for ") + from);
    // Neither code takes more than 3 bytes for what the other holds in 1.
    std::string out(text.size() * 3 + 1, '\0');
    char* in = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* at = out.data();
    size_t out_left = out.size();
    const size_t result = iconv(converter, &in, &in_left, &at, &out_left);
    iconv_close(converter);
    // A character cut off at the end also gives -1, so half a character is refused like an invalid
    // one.
    if (result == static_cast<size_t>(-1) || in_left != 0)
        throw std::invalid_argument("not " + std::string(from) + ": " + text);
    out.resize(out.size() - out_left);
    return out;
}

}  // namespace

std::string sjis_to_utf8(const std::string& sjis) { return convert(sjis, "CP932", "UTF-8"); }
std::string utf8_to_sjis(const std::string& utf8_text) { return convert(utf8_text, "UTF-8", "CP932"); }
