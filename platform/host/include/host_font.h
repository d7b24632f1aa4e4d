// The one font of both programs: "ＭＳ ゴシック" where fontconfig has it, else IPAGothic, else any Japanese
// monospace gothic it offers; 16 pixels, glyphs in one colour without smoothing. The kit draws its texts
// with it and the host its message boxes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char* HostFontDefaultFace = "ＭＳ ゴシック";  // UTF-8, as fontconfig names it
constexpr const char* HostFontFallbackFace = "IPAGothic";
constexpr int HostFontPixelSize = 16;

enum HostFontResult {
    HostFontReady = 0,
    HostFontNoFontconfig,  // fontconfig cannot start
    HostFontNoFace,        // neither face, and no Japanese gothic either
    HostFontNoFreeType,    // FreeType cannot start
    HostFontUnreadable,    // the face's file cannot be opened (file names it)
};

struct HostFontFace {
    char file[1024];
    char family[256];
    int pixel_size;
    int ascent;  // pixels from the top of a line to the baseline
};

// Opens the font (HostFontReady) and fills *face (which may be null). Every successful open is matched by
// one host_font_close; the font stays open while anyone holds it.
int host_font_open(HostFontFace* face);
void host_font_close();

struct HostGlyph {
    int left;  // from the pen to the bitmap's left edge
    int top;   // from the baseline up to the bitmap's top row
    int w;
    int h;
    int advance;
};
// Renders one code point into bitmap (w x h bytes, 1 where the glyph is inked). False when no font is open,
// the font has no such glyph, or the bitmap would exceed capacity bytes or 255 pixels a side.
bool host_font_render(uint32_t code, HostGlyph* glyph, uint8_t* bitmap, size_t capacity);
