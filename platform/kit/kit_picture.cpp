#include "kit_picture.h"

#include <cstdlib>
#include <cstring>

#include "kit_internal.h"

namespace {

enum PixelKind { Skipped, Opaque, Blended };

PixelKind pixel_kind(uint32_t argb, uint8_t alpha, int transparent) {
    if (alpha == 0) return Skipped;
    if (transparent && (argb & 0x00ffffffu) == 0) return Skipped;
    return alpha == 255 ? Opaque : Blended;
}

// Two passes: count the spans, then fill them in.
int build_spans(const KitDecoded& decoded, const uint8_t* alpha, int transparent, KitPicture* picture) {
    int w = decoded.w, h = decoded.h;
    size_t count = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            picture->spans[transparent] = static_cast<KitSpan*>(std::malloc((count > 0 ? count : 1) * sizeof(KitSpan)));
            picture->rows[transparent] = static_cast<uint32_t*>(std::malloc((size_t(h) + 1) * sizeof(uint32_t)));
            if (picture->spans[transparent] == nullptr || picture->rows[transparent] == nullptr) return -1;
        }
        count = 0;
        for (int y = 0; y < h; ++y) {
            if (pass == 1) picture->rows[transparent][y] = static_cast<uint32_t>(count);
            const uint32_t* row = decoded.argb + size_t(y) * w;
            const uint8_t* row_alpha = alpha + size_t(y) * w;
            int x = 0;
            while (x < w) {
                PixelKind kind = pixel_kind(row[x], row_alpha[x], transparent);
                int end = x + 1;
                while (end < w && pixel_kind(row[end], row_alpha[end], transparent) == kind) ++end;
                if (kind != Skipped) {
                    if (pass == 1) {
                        picture->spans[transparent][count] = KitSpan{static_cast<uint16_t>(x),
                                                                      static_cast<uint16_t>(end - x),
                                                                      static_cast<uint8_t>(kind == Blended)};
                    }
                    ++count;
                }
                x = end;
            }
        }
        if (pass == 1) picture->rows[transparent][h] = static_cast<uint32_t>(count);
    }
    return 0;
}

inline uint16_t to565(uint32_t argb) {
    return static_cast<uint16_t>(((argb >> 8) & 0xf800) | ((argb >> 5) & 0x07e0) | ((argb >> 3) & 0x001f));
}

// dst blended toward src by alpha (0 to 255), each channel of 5-6-5 apart.
inline uint16_t blend565(uint16_t src, uint16_t dst, uint32_t alpha) {
    uint32_t s = (src | (uint32_t{src} << 16)) & 0x07e0f81fu;
    uint32_t d = (dst | (uint32_t{dst} << 16)) & 0x07e0f81fu;
    uint32_t a = (alpha + 4) >> 3;  // 0 to 32
    uint32_t mixed = (d + (((s - d) * a) >> 5)) & 0x07e0f81fu;
    return static_cast<uint16_t>(mixed | (mixed >> 16));
}

}  // namespace

int kit_picture_build(const KitDecoded& decoded, const uint8_t* alpha, KitPicture* picture) {
    size_t count = size_t(decoded.w) * decoded.h;
    picture->w = decoded.w;
    picture->h = decoded.h;
    picture->pixels = static_cast<uint16_t*>(std::malloc(count * sizeof(uint16_t)));
    uint8_t* own_alpha = static_cast<uint8_t*>(std::malloc(count));
    if (picture->pixels == nullptr || own_alpha == nullptr) {
        std::free(own_alpha);
        kit_picture_release(picture);
        return -1;
    }
    bool blended = false;
    for (size_t i = 0; i < count; ++i) {
        picture->pixels[i] = to565(decoded.argb[i]);
        own_alpha[i] = alpha != nullptr ? alpha[i] : static_cast<uint8_t>(decoded.argb[i] >> 24);
        if (own_alpha[i] != 0 && own_alpha[i] != 255) blended = true;
    }
    if (build_spans(decoded, own_alpha, 0, picture) != 0 || build_spans(decoded, own_alpha, 1, picture) != 0) {
        std::free(own_alpha);
        kit_picture_release(picture);
        return -1;
    }
    if (blended) {
        picture->alpha = own_alpha;
    } else {
        std::free(own_alpha);
    }
    picture->used = 1;
    return 0;
}

void kit_picture_release(KitPicture* picture) {
    std::free(picture->pixels);
    std::free(picture->alpha);
    for (int i = 0; i < 2; ++i) {
        std::free(picture->spans[i]);
        std::free(picture->rows[i]);
    }
    std::memset(picture, 0, sizeof *picture);
}

void kit_picture_draw(const KitPicture& picture, uint16_t* target, int x, int y, int transparent) {
    long long left = x, top = y;
    long long first_row = top < 0 ? -top : 0;
    long long last_row = picture.h < KitScreenHeight - top ? picture.h : KitScreenHeight - top;  // exclusive
    long long clip_left = left < 0 ? -left : 0;
    long long clip_right = picture.w < KitScreenWidth - left ? picture.w : KitScreenWidth - left;
    if (first_row >= last_row || clip_left >= clip_right) return;
    int flag = transparent ? 1 : 0;
    const KitSpan* spans = picture.spans[flag];
    const uint32_t* rows = picture.rows[flag];
    bool full_bright = kit_bright_is_full();
    int cl = static_cast<int>(clip_left), cr = static_cast<int>(clip_right);
    for (long long row = first_row; row < last_row; ++row) {
        uint16_t* dst = target + (top + row) * KitScreenWidth;
        int shift = x;  // picture column k lands on screen column k + shift
        const uint16_t* src = picture.pixels + row * picture.w;
        const uint8_t* alpha = picture.alpha != nullptr ? picture.alpha + row * picture.w : nullptr;
        for (uint32_t i = rows[row]; i < rows[row + 1]; ++i) {
            const KitSpan& span = spans[i];
            int start = span.x > cl ? span.x : cl;
            int end = span.x + span.length < cr ? span.x + span.length : cr;
            if (start >= end) {
                if (span.x >= cr) break;
                continue;
            }
            if (!span.blended) {
                if (full_bright) {
                    std::memcpy(dst + (start + shift), src + start, size_t(end - start) * sizeof(uint16_t));
                } else {
                    for (int k = start; k < end; ++k) dst[k + shift] = kit_apply_bright(src[k]);
                }
            } else {
                for (int k = start; k < end; ++k) {
                    uint16_t colour = full_bright ? src[k] : kit_apply_bright(src[k]);
                    dst[k + shift] = blend565(colour, dst[k + shift], alpha[k]);
                }
            }
        }
    }
}
