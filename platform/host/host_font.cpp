/*
 * Finds a font file through fontconfig, opens it with FreeType and renders single characters as
 * one-bit glyphs. The first successful host_font_open loads the face and later ones just add a
 * holder; the last host_font_close frees it. Rendering works between those two points and returns
 * false outside them. The library, the face and its description are process-wide and unlocked, so
 * callers on several threads must take turns.
 */
#include "host_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

namespace {

FT_Library library;
FT_Face face;
HostFontFace opened;
// Successful opens not yet closed. A failed open adds nothing here, so it must not be paired with
// a close: that would release another holder's face.
int holders;

// The file of a face, when fontconfig has that face itself (not a substitute); any_japanese accepts
// whatever Japanese face fontconfig offers.
bool find_face(const char* family, bool any_japanese, char* file, size_t file_size, int* index) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    if (family != nullptr) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (any_japanese) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    }
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return false;
    bool accepted = false;
    if (any_japanese) {
        // The character set, like the name and path below, belongs to match and is not freed here.
        // It must be used or copied before match is destroyed.
        FcCharSet* characters = nullptr;
        // A language request is just a preference to fontconfig, so the face must prove that it
        // has a hiragana and a kanji character.
        accepted = FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch &&
                   FcCharSetHasChar(characters, 0x3042) && FcCharSetHasChar(characters, 0x4e00);
    } else {
        FcChar8* name = nullptr;
        // fontconfig answers with its nearest font even when the family is not installed, so the
        // name is compared. A face may carry several family names, and a match on one of them is
        // enough.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) accepted = true;
        }
    }
    FcChar8* path = nullptr;
    if (accepted && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        std::snprintf(file, file_size, "%s", reinterpret_cast<const char*>(path));
        // One file can hold several faces; without a stated index the first is used.
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    } else {
        accepted = false;
    }
    FcPatternDestroy(match);
    return accepted;
}

// fontconfig stays started for the life of the process: other libraries in it (the title bars libdecor
// draws on Wayland) share its state, and FcFini under them aborts the program.
int open_once() {
    opened = HostFontFace{};
    opened.pixel_size = HostFontPixelSize;
    if (!FcInit()) return HostFontNoFontconfig;
    int index = 0;
    // The candidates are tried in order and the search stops at the first accepted one, which
    // leaves its path and index behind.
    if (!find_face(HostFontDefaultFace, false, opened.file, sizeof opened.file, &index) &&
        !find_face(HostFontFallbackFace, false, opened.file, sizeof opened.file, &index) &&
        !find_face(nullptr, true, opened.file, sizeof opened.file, &index)) {
        return HostFontNoFace;
    }
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return HostFontNoFreeType;
    }
    if (FT_New_Face(library, opened.file, index, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, HostFontPixelSize) != 0) {
        // Setting the size can fail after the face was made, so the face is released where there
        // is one, before its library.
        if (face != nullptr) FT_Done_Face(face);
        face = nullptr;
        FT_Done_FreeType(library);
        library = nullptr;
        return HostFontUnreadable;
    }
    std::snprintf(opened.family, sizeof opened.family, "%s", face->family_name != nullptr ? face->family_name : "?");
    // FreeType metrics are in 64ths of a pixel; adding 32 rounds to the nearest: 864 is 13.5
    // pixels, and 896 >> 6 gives 14.
    opened.ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    return HostFontReady;
}

}  // namespace

int host_font_open(HostFontFace* out) {
    const int result = holders > 0 ? HostFontReady : open_once();
    if (result == HostFontReady) ++holders;
    // Filled on failure too, with whatever open_once had found by then, such as the path of an
    // unreadable file.
    if (out != nullptr) *out = opened;
    return result;
}

void host_font_close() {
    // A close without a holder does nothing, and the face stays until the count reaches 0.
    if (holders == 0 || --holders > 0) return;
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    face = nullptr;
    library = nullptr;
}

bool host_font_render(uint32_t code, HostGlyph* glyph, uint8_t* bitmap, size_t capacity) {
    if (face == nullptr) return false;
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& source = slot->bitmap;
    const size_t w = source.width, h = source.rows;
    // Refused before anything is written, so bitmap and glyph are untouched on failure. A space
    // has no pixels but passes and still reports its advance.
    if (w * h > capacity || w > 255 || h > 255) return false;
    for (size_t y = 0; y < h; ++y) {
        // The pitch is the signed distance between rows, padding included, so the product must
        // stay signed.
        const unsigned char* row = source.buffer + static_cast<long>(y) * source.pitch;
        for (size_t x = 0; x < w; ++x) {
            // One-bit rows hold the leftmost pixel in the highest bit: x = 10 is bit 5 of byte 1.
            // The output is unpacked to a byte per pixel, with rows exactly w bytes apart.
            const bool on = source.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128;
            bitmap[y * w + x] = on ? 1 : 0;
        }
    }
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->w = static_cast<int>(w);
    glyph->h = static_cast<int>(h);
    glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    return true;
}
