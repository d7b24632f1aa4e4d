#include "kit_picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit_internal.h"

namespace {

enum LayerPixels { KeyedPixels, BlackPixels, WholePixels };
enum PixelKind : uint8_t { Skipped, Opaque, Blended };

inline uint16_t to565(uint32_t argb) {
    return static_cast<uint16_t>(((argb >> 8) & 0xf800) | ((argb >> 5) & 0x07e0) | ((argb >> 3) & 0x001f));
}

// The kind of each pixel of one row for a layer, with alpha from the companion where there is one. One
// plain loop for each case, which the compiler turns into vector code.
template <LayerPixels Which, bool Companion>
void classify_row(const uint32_t* argb, const uint8_t* alpha, int w, uint8_t* kinds) {
    for (int x = 0; x < w; ++x) {
        const uint32_t a = Companion ? alpha[x] : argb[x] >> 24;
        const uint32_t black = (argb[x] & 0x00ffffffu) == 0;
        uint32_t kept = a != 0;
        if (Which == KeyedPixels) kept &= black ^ 1u;
        if (Which == BlackPixels) kept &= black;
        kinds[x] = static_cast<uint8_t>(kept + (kept & (a != 255)));  // Skipped, Opaque or Blended
    }
}

void classify(const uint32_t* argb, const uint8_t* alpha, int w, LayerPixels which, uint8_t* kinds) {
    const bool companion = alpha != nullptr;
    switch (which) {
        case KeyedPixels:
            return companion ? classify_row<KeyedPixels, true>(argb, alpha, w, kinds)
                             : classify_row<KeyedPixels, false>(argb, alpha, w, kinds);
        case BlackPixels:
            return companion ? classify_row<BlackPixels, true>(argb, alpha, w, kinds)
                             : classify_row<BlackPixels, false>(argb, alpha, w, kinds);
        case WholePixels:
            return companion ? classify_row<WholePixels, true>(argb, alpha, w, kinds)
                             : classify_row<WholePixels, false>(argb, alpha, w, kinds);
    }
}

// Where the run of pixels of one kind that starts at x ends, eight kinds compared at a time.
inline int run_end(const uint8_t* kinds, int x, int w) {
    const uint64_t same = 0x0101010101010101ull * kinds[x];
    int end = x + 1;
    for (; end + 8 <= w; end += 8) {
        uint64_t word;
        std::memcpy(&word, kinds + end, 8);
        if (word != same) return end + (__builtin_ctzll(word ^ same) >> 3);
    }
    while (end < w && kinds[end] == kinds[x]) ++end;
    return end;
}

// KitOk while a layer counted so far may still be held, or why it may not.
int layer_fits(size_t span_count, size_t pixel_count, bool coloured, bool blended, int h, const char** reason) {
    static char why[96];
    const size_t bytes = kit_layer_bytes(span_count, coloured ? pixel_count : 0, blended ? pixel_count : 0, h);
    if (bytes > KitMaxPictureBytes) {
        std::snprintf(why, sizeof why, "too many runs of pixels: more than the %zu MiB a picture may hold",
                      KitMaxPictureBytes >> 20);
    } else if (bytes > kit_picture_budget_left()) {
        std::snprintf(why, sizeof why, "no room left in the %zu MiB all pictures may hold",
                      KitMaxHeldPictureBytes >> 20);
    } else {
        return KitOk;
    }
    *reason = why;
    return KitFailed;
}

// One layer being built: its pixels, the kinds of the current row (a slot before the first left Skipped,
// so that a run starts where a kind differs from the one before it), and what it holds so far.
struct LayerWork {
    LayerPixels which;
    KitPictureLayer* layer;
    uint8_t* kinds;
    size_t spans, pixels;
    bool blended;
    bool too_many;  // it is past what one picture may hold: counted no further
};

uint8_t row_kinds[2][KitMaxPictureSide + 1];

void count_row(LayerWork& work, int w) {
    const uint8_t* kinds = work.kinds;
    uint32_t starts = 0, kept = 0, half = 0;
    for (int x = 0; x < w; ++x) {
        const uint32_t kind = kinds[x];
        starts += static_cast<uint32_t>(kind != Skipped) & static_cast<uint32_t>(kind != kinds[x - 1]);
        kept += kind != Skipped;
        half += kind == Blended;
    }
    work.spans += starts;
    work.pixels += kept;
    work.blended = work.blended || half != 0;
}

size_t bytes_of(const LayerWork& work, int h) {
    const bool coloured = work.which != BlackPixels;
    return kit_layer_bytes(work.spans, coloured ? work.pixels : 0, work.blended ? work.pixels : 0, h);
}

int fits(const LayerWork& work, int h, const char** reason) {
    return layer_fits(work.spans, work.pixels, work.which != BlackPixels, work.blended, h, reason);
}

// Why a layer counted alone is refused, as the count of that layer by itself tells it, row by row.
int first_refusal(const KitDecoded& decoded, const uint8_t* alpha, LayerWork work, const char** reason) {
    work.spans = work.pixels = 0;
    work.blended = false;
    for (int y = 0; y < decoded.h; ++y) {
        const size_t row = size_t(y) * decoded.w;
        classify(decoded.argb + row, alpha != nullptr ? alpha + row : nullptr, decoded.w, work.which, work.kinds);
        count_row(work, decoded.w);
        if (fits(work, decoded.h, reason) != KitOk) return KitFailed;
    }
    return fits(work, decoded.h, reason);
}

// Takes the layer's bytes from the pictures' budget and allocates it.
int allocate(LayerWork& work, int h, const char** reason) {
    const size_t bytes = bytes_of(work, h);
    // Refused only when the layer no longer fits, which fits tells.
    if (kit_picture_budget_take(bytes) != 0) return fits(work, h, reason);
    KitPictureLayer* layer = work.layer;
    layer->bytes = bytes;
    layer->spans = static_cast<KitSpan*>(std::malloc((work.spans > 0 ? work.spans : 1) * sizeof(KitSpan)));
    layer->rows = static_cast<KitRowStart*>(std::malloc((size_t(h) + 1) * sizeof(KitRowStart)));
    const bool coloured = work.which != BlackPixels;
    if (coloured) layer->pixels = static_cast<uint16_t*>(std::malloc((work.pixels > 0 ? work.pixels : 1) * 2));
    if (work.blended) layer->alpha = static_cast<uint8_t*>(std::malloc(work.pixels));
    if (layer->spans == nullptr || layer->rows == nullptr || (coloured && layer->pixels == nullptr) ||
        (work.blended && layer->alpha == nullptr)) {
        *reason = "out of memory";
        return KitFailed;
    }
    return KitOk;
}

// The row's spans and pixels, after those of the rows above (*span and *pixel count them).
void fill_row(const LayerWork& work, const uint32_t* argb, const uint8_t* row_alpha, int w, size_t* span,
              size_t* pixel) {
    KitPictureLayer* layer = work.layer;
    const uint8_t* kinds = work.kinds;
    for (int x = 0; x < w;) {
        const int end = run_end(kinds, x, w);
        if (kinds[x] != Skipped) {
            const int length = end - x;
            layer->spans[(*span)++] = KitSpan{static_cast<uint16_t>(x), static_cast<uint16_t>(length),
                                              static_cast<uint8_t>(kinds[x] == Blended)};
            if (layer->pixels != nullptr) {
                uint16_t* out = layer->pixels + *pixel;
                for (int k = 0; k < length; ++k) out[k] = to565(argb[x + k]);
            }
            if (layer->alpha != nullptr) {
                uint8_t* out = layer->alpha + *pixel;
                if (row_alpha != nullptr) {
                    std::memcpy(out, row_alpha + x, size_t(length));
                } else {
                    for (int k = 0; k < length; ++k) out[k] = static_cast<uint8_t>(argb[x + k] >> 24);
                }
            }
            *pixel += size_t(length);
        }
        x = end;
    }
}

// One or two layers built side by side, each row read once a pass: count the spans and their pixels, then
// fill them in. A layer of black pixels keeps no colours. The layers are refused as if built one after the
// other: the first as soon as its count passes what it may hold (so a picture of millions of runs is refused
// before it costs more), the second only once the first is held.
int build_layers(const KitDecoded& decoded, const uint8_t* alpha, LayerWork* works, int count, const char** reason) {
    const int w = decoded.w, h = decoded.h;
    if (w > KitMaxPictureSide) {
        *reason = "width or height too large";
        return KitFailed;
    }
    for (int i = 0; i < count; ++i) {
        row_kinds[i][0] = Skipped;
        works[i].kinds = row_kinds[i] + 1;
    }
    for (int y = 0; y < h; ++y) {
        const size_t row = size_t(y) * w;
        for (int i = 0; i < count; ++i) {
            if (works[i].too_many) continue;
            classify(decoded.argb + row, alpha != nullptr ? alpha + row : nullptr, w, works[i].which, works[i].kinds);
            count_row(works[i], w);
            works[i].too_many = bytes_of(works[i], h) > KitMaxPictureBytes;
        }
        if (fits(works[0], h, reason) != KitOk) return KitFailed;
    }
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (works[i].too_many || fits(works[i], h, reason) != KitOk)) {
            return first_refusal(decoded, alpha, works[i], reason);
        }
        if (allocate(works[i], h, reason) != KitOk) return KitFailed;
    }
    size_t spans[2] = {}, pixels[2] = {};
    for (int y = 0; y < h; ++y) {
        const size_t row = size_t(y) * w;
        const uint32_t* argb = decoded.argb + row;
        const uint8_t* row_alpha = alpha != nullptr ? alpha + row : nullptr;
        for (int i = 0; i < count; ++i) {
            works[i].layer->rows[y] = KitRowStart{static_cast<uint32_t>(spans[i]), static_cast<uint32_t>(pixels[i])};
            classify(argb, row_alpha, w, works[i].which, works[i].kinds);
            fill_row(works[i], argb, row_alpha, w, &spans[i], &pixels[i]);
        }
    }
    for (int i = 0; i < count; ++i) {
        const LayerWork& work = works[i];
        work.layer->rows[h] = KitRowStart{static_cast<uint32_t>(spans[i]), static_cast<uint32_t>(pixels[i])};
        work.layer->solid =
            work.which != BlackPixels && work.spans == size_t(h) && work.pixels == size_t(w) * h && !work.blended;
    }
    return KitOk;
}

void release_layer(KitPictureLayer* layer) {
    kit_picture_budget_give_back(layer->bytes);
    std::free(layer->spans);
    std::free(layer->rows);
    std::free(layer->pixels);
    std::free(layer->alpha);
    *layer = KitPictureLayer{};
}

// dst blended toward src by alpha (0 to 255), each channel of 5-6-5 apart.
inline uint16_t blend565(uint16_t src, uint16_t dst, uint32_t alpha) {
    uint32_t s = (src | (uint32_t{src} << 16)) & 0x07e0f81fu;
    uint32_t d = (dst | (uint32_t{dst} << 16)) & 0x07e0f81fu;
    uint32_t a = (alpha + 4) >> 3;  // 0 to 32
    uint32_t mixed = (d + (((s - d) * a) >> 5)) & 0x07e0f81fu;
    return static_cast<uint16_t>(mixed | (mixed >> 16));
}

// A span's pixels copied inline, in as few 16-byte moves as cover it (the last may overlap the one
// before it): sprites' spans are tens to hundreds of pixels, where a call to memcpy per span costs more
// than the copy itself, and the stores are what a copy waits for.
inline void copy_pixels(uint16_t* out, const uint16_t* src, size_t count) {
    unsigned char* to = reinterpret_cast<unsigned char*>(out);
    const unsigned char* from = reinterpret_cast<const unsigned char*>(src);
    const size_t bytes = count * sizeof(uint16_t);
    if (bytes >= 16) {
        size_t done = 0;
        for (; done + 64 <= bytes; done += 64) std::memcpy(to + done, from + done, 64);
        for (; done + 16 <= bytes; done += 16) std::memcpy(to + done, from + done, 16);
        if (done < bytes) std::memcpy(to + bytes - 16, from + bytes - 16, 16);
    } else if (bytes >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + bytes - 8, from + bytes - 8, 8);
    } else if (bytes >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + bytes - 4, from + bytes - 4, 4);
    } else if (bytes == 2) {
        *out = *src;
    }
}

// Where a picture lands: its corner, and the rows and columns of it that are on the screen.
struct Placement {
    long long x, y;
    int first_row, end_row;
    int first_column, end_column;
};

// count pixels of one span (src null: black), blended when alpha is not null.
inline void put_span(uint16_t* out, const uint16_t* src, const uint8_t* alpha, int count, bool full_bright) {
    if (alpha == nullptr) {
        if (src == nullptr) {
            std::memset(out, 0, size_t(count) * sizeof(uint16_t));  // black under any draw bright
        } else if (full_bright) {
            copy_pixels(out, src, size_t(count));
        } else {
            for (int k = 0; k < count; ++k) out[k] = kit_apply_bright(src[k]);
        }
        return;
    }
    for (int k = 0; k < count; ++k) {
        const uint16_t colour = src == nullptr ? 0 : full_bright ? src[k] : kit_apply_bright(src[k]);
        out[k] = blend565(colour, out[k], alpha[k]);
    }
}

// All columns on the screen, every span copied whole: the pixels are read in one stream.
void copy_whole_spans(const KitPictureLayer& layer, uint16_t* target, const Placement& at) {
    const KitRowStart* rows = layer.rows;
    const KitSpan* span = layer.spans + rows[at.first_row].span;
    const uint16_t* src = layer.pixels + rows[at.first_row].pixel;
    for (int row = at.first_row; row < at.end_row; ++row) {
        uint16_t* dst = target + (at.y + row) * KitScreenWidth + at.x;
        for (const KitSpan* end = layer.spans + rows[row + 1].span; span < end; ++span) {
            copy_pixels(dst + span->x, src, span->length);
            src += span->length;
        }
    }
}

void draw_layer(const KitPictureLayer& layer, int w, uint16_t* target, const Placement& at, bool full_bright) {
    const KitRowStart* rows = layer.rows;
    if (rows[at.first_row].span == rows[at.end_row].span) return;  // nothing in these rows
    if (layer.solid && full_bright && w == KitScreenWidth && at.x == 0) {
        // Whole screen rows, one after the other in both: a single copy.
        std::memcpy(target + (at.y + at.first_row) * KitScreenWidth, layer.pixels + size_t(at.first_row) * w,
                    size_t(at.end_row - at.first_row) * w * sizeof(uint16_t));
        return;
    }
    if (at.first_column == 0 && at.end_column == w && full_bright && layer.alpha == nullptr &&
        layer.pixels != nullptr) {
        copy_whole_spans(layer, target, at);
        return;
    }
    for (int row = at.first_row; row < at.end_row; ++row) {
        uint16_t* dst = target + (at.y + row) * KitScreenWidth;
        size_t offset = rows[row].pixel;
        for (uint32_t i = rows[row].span; i < rows[row + 1].span; ++i) {
            const KitSpan& span = layer.spans[i];
            const size_t span_offset = offset;
            offset += span.length;
            if (span.x >= at.end_column) break;
            const int start = span.x > at.first_column ? span.x : at.first_column;
            const int end = span.x + span.length < at.end_column ? span.x + span.length : at.end_column;
            if (start >= end) continue;
            const size_t first = span_offset + size_t(start - span.x);
            put_span(dst + (at.x + start), layer.pixels != nullptr ? layer.pixels + first : nullptr,
                     span.blended ? layer.alpha + first : nullptr, end - start, full_bright);
        }
    }
}

}  // namespace

size_t kit_layer_bytes(size_t span_count, size_t colour_pixels, size_t alpha_pixels, int h) {
    return span_count * sizeof(KitSpan) + (size_t(h) + 1) * sizeof(KitRowStart) + colour_pixels * sizeof(uint16_t) +
           alpha_pixels;
}

int kit_picture_build(const KitDecoded& decoded, const uint8_t* alpha, int only_flag, KitPicture* picture,
                      const char** reason) {
    picture->w = decoded.w;
    picture->h = decoded.h;
    LayerWork works[2] = {};
    int count = 1;
    if (only_flag == 0) {
        works[0] = LayerWork{WholePixels, &picture->whole, nullptr, 0, 0, false, false};
    } else {
        works[0] = LayerWork{KeyedPixels, &picture->keyed, nullptr, 0, 0, false, false};
        if (only_flag == KitPictureBothFlags) {
            works[1] = LayerWork{BlackPixels, &picture->black, nullptr, 0, 0, false, false};
            count = 2;
        }
    }
    if (build_layers(decoded, alpha, works, count, reason) != KitOk) {
        kit_picture_release(picture);
        return KitFailed;
    }
    picture->has_whole = only_flag == 0;
    picture->has_keyed = only_flag != 0;
    picture->has_black = only_flag == KitPictureBothFlags;
    static uint64_t last_serial;
    picture->serial = ++last_serial;
    picture->used = 1;
    return KitOk;
}

void kit_picture_release(KitPicture* picture) {
    // A frame's steps may still wait to draw it.
    if (picture->used) kit_frame_settle();
    release_layer(&picture->keyed);
    release_layer(&picture->black);
    release_layer(&picture->whole);
    std::memset(picture, 0, sizeof *picture);
}

void kit_picture_draw(const KitPicture& picture, uint16_t* target, int x, int y, int transparent) {
    const long long left = x, top = y;
    const long long first_row = top < 0 ? -top : 0;
    const long long end_row = picture.h < KitScreenHeight - top ? picture.h : KitScreenHeight - top;
    const long long first_column = left < 0 ? -left : 0;
    const long long end_column = picture.w < KitScreenWidth - left ? picture.w : KitScreenWidth - left;
    if (first_row >= end_row || first_column >= end_column) return;
    const Placement at{left,
                       top,
                       static_cast<int>(first_row),
                       static_cast<int>(end_row),
                       static_cast<int>(first_column),
                       static_cast<int>(end_column)};
    const bool full_bright = kit_bright_is_full();
    if (transparent) {
        if (picture.has_keyed) draw_layer(picture.keyed, picture.w, target, at, full_bright);
    } else if (picture.has_whole) {
        draw_layer(picture.whole, picture.w, target, at, full_bright);
    } else if (picture.has_keyed && picture.has_black) {
        // Two sets of pixels that never overlap: drawn one after the other, each lands as in one layer.
        draw_layer(picture.keyed, picture.w, target, at, full_bright);
        draw_layer(picture.black, picture.w, target, at, full_bright);
    }
}
