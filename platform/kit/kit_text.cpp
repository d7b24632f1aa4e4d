// kit_draw_formatted_text: printf-style formatting into 2048 bytes, Shift-JIS read as UTF-8, drawn in the
// default font ("ＭＳ ゴシック", 16 pixels, one colour without smoothing) with glyphs rendered once.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host_font.h"
#include "kit_internal.h"

namespace {

enum FontState { FontNotTried, FontReady, FontMissing };
FontState font_state;
int ascent;

// Glyph cache: open addressing over code points, bitmaps (one byte per pixel, 0 or 1) in one arena.
struct Glyph {
    uint32_t code;
    int16_t left, top, w, h, advance;
    uint8_t used;
    uint32_t offset;
};
constexpr int GlyphSlots = 8192;  // a power of two
constexpr size_t GlyphArenaSize = size_t{2} * 1024 * 1024;
Glyph glyphs[GlyphSlots];
int glyph_count;
uint8_t glyph_arena[GlyphArenaSize];
size_t arena_used;
// A glyph that does not fit in the cache is rendered here each time.
Glyph spare_glyph;
uint8_t spare_bitmap[256 * 256];

bool open_font() {
    if (font_state != FontNotTried) return font_state == FontReady;
    font_state = FontMissing;
    HostFontFace opened{};
    switch (host_font_open(&opened)) {
        case HostFontReady:
            break;
        case HostFontNoFontconfig:
            kit_log("font: fontconfig cannot start; texts are not drawn");
            return false;
        case HostFontNoFace:
            kit_log("font: no \"%s\" and no Japanese gothic face; texts are not drawn", HostFontDefaultFace);
            return false;
        case HostFontNoFreeType:
            kit_log("font: FreeType cannot start; texts are not drawn");
            return false;
        default:
            kit_log("font: %s cannot be opened; texts are not drawn", opened.file);
            return false;
    }
    ascent = opened.ascent;
    kit_log("font: %s (%s, %d pixels)", opened.file, opened.family, opened.pixel_size);
    font_state = FontReady;
    return true;
}

// Renders code into glyph, its bitmap into bitmap (capacity bytes). False when the font has no glyph
// or the bitmap does not fit.
bool render_glyph(uint32_t code, Glyph* glyph, uint8_t* bitmap, size_t capacity) {
    HostGlyph rendered{};
    if (!host_font_render(code, &rendered, bitmap, capacity)) return false;
    glyph->code = code;
    glyph->left = static_cast<int16_t>(rendered.left);
    glyph->top = static_cast<int16_t>(rendered.top);
    glyph->w = static_cast<int16_t>(rendered.w);
    glyph->h = static_cast<int16_t>(rendered.h);
    glyph->advance = static_cast<int16_t>(rendered.advance);
    glyph->used = 1;
    return true;
}

// The cached glyph of code, rendering it on first use; null when the font cannot draw it.
const Glyph* glyph_for(uint32_t code, const uint8_t** bitmap) {
    uint32_t slot = (code * 2654435761u) & (GlyphSlots - 1);
    while (glyphs[slot].used) {
        if (glyphs[slot].code == code) {
            *bitmap = glyph_arena + glyphs[slot].offset;
            return &glyphs[slot];
        }
        slot = (slot + 1) & (GlyphSlots - 1);
    }
    if (glyph_count < GlyphSlots / 2) {
        Glyph glyph{};
        if (render_glyph(code, &glyph, glyph_arena + arena_used, GlyphArenaSize - arena_used)) {
            glyph.offset = static_cast<uint32_t>(arena_used);
            arena_used += size_t(glyph.w) * glyph.h;
            glyphs[slot] = glyph;
            ++glyph_count;
            *bitmap = glyph_arena + glyph.offset;
            return &glyphs[slot];
        }
    }
    if (!render_glyph(code, &spare_glyph, spare_bitmap, sizeof spare_bitmap)) return nullptr;
    *bitmap = spare_bitmap;
    return &spare_glyph;
}

// Only the part of the glyph that lies on the screen is looked at.
void draw_glyph(uint16_t* target, const Glyph& glyph, const uint8_t* bitmap, long long left, long long top,
                uint16_t colour) {
    const long long first_x = left < 0 ? -left : 0;
    const long long end_x = KitScreenWidth - left < glyph.w ? KitScreenWidth - left : glyph.w;
    const long long first_y = top < 0 ? -top : 0;
    const long long end_y = KitScreenHeight - top < glyph.h ? KitScreenHeight - top : glyph.h;
    for (long long gy = first_y; gy < end_y; ++gy) {
        uint16_t* row = target + (top + gy) * KitScreenWidth;
        const uint8_t* bits = bitmap + gy * glyph.w;
        for (long long gx = first_x; gx < end_x; ++gx) {
            if (bits[gx]) row[left + gx] = colour;
        }
    }
}

// The next character of a Shift-JIS text as a code point, advancing *at as the host's conversion of the
// whole text would: a pair it cannot convert stands for U+FFFD, and its second byte starts the next.
uint32_t next_sjis_character(const char* text, size_t length, size_t* at) {
    const size_t size = host_sjis_char_length(text + *at, length - *at);
    char utf8[16];
    host_sjis_to_utf8(text + *at, size, utf8, sizeof utf8);
    if (size == 2 && std::memcmp(utf8, "\xef\xbf\xbd", 3) == 0) {
        *at += 1;
        return 0xfffd;
    }
    *at += size;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    return *p != 0 ? host_utf8_next(&p) : 0;
}

}  // namespace

size_t kit_sjis_cut(const char* s, size_t len) {
    size_t i = 0;
    while (i < len) {
        size_t step = host_sjis_lead_byte(static_cast<unsigned char>(s[i])) ? 2 : 1;
        if (i + step > len) break;
        i += step;
    }
    return i;
}

int kit_draw_formatted_text(int x, int y, int colour, const char* format, ...) {
    if (format == nullptr) {
        kit_log("kit_draw_formatted_text: no format");
        return -1;
    }
    char text[KitTextBufferSize];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (length < 0) {
        kit_log("kit_draw_formatted_text: the text cannot be formatted");
        return -1;
    }
    // Longer results are cut; the cut never splits a two-byte character.
    size_t kept = static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1;
    kept = kit_sjis_cut(text, kept);
    text[kept] = '\0';

    int result = -1;
    if (kit.initialised && open_font()) {
        uint16_t pixel = static_cast<uint16_t>(colour);
        if (!kit_bright_is_full()) pixel = kit_apply_bright(pixel);
        kit_frame_text(x, y, pixel, text, kept);
        result = 0;
    }
    if (kit_observer != nullptr) kit_observer->text(x, y, colour, text, kept, result);
    return result;
}

void kit_text_shutdown() {
    if (font_state == FontReady) host_font_close();
    font_state = FontNotTried;
    std::memset(glyphs, 0, sizeof glyphs);
    glyph_count = 0;
    arena_used = 0;
}

// Converts only what is drawn: a text that runs past the screen's right edge costs no more than one
// that ends there.
void kit_text_draw(int x, int y, const char* text, size_t length, uint16_t colour) {
    uint16_t* target = kit_target_for_writing();
    const long long top = y;  // positions far off the screen must not overflow
    long long pen = x;
    // Past the right edge nothing more shows: glyphs are at most 255 pixels wide, and no face sets one's
    // ink further left of its pen than that.
    constexpr long long InkReach = 255;
    size_t at = 0;
    while (at < length && text[at] != '\0' && pen < KitScreenWidth + InkReach) {
        uint32_t code = next_sjis_character(text, length, &at);
        if (code < 0x20 || code == 0x7f) continue;  // control characters draw nothing
        const uint8_t* bitmap = nullptr;
        const Glyph* glyph = glyph_for(code, &bitmap);
        if (glyph == nullptr) continue;
        draw_glyph(target, *glyph, bitmap, pen + glyph->left, top + ascent - glyph->top, colour);
        pen += glyph->advance;
    }
}
