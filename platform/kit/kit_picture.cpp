#include "kit_picture.h"

#include <cstdio>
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

inline uint16_t to565(uint32_t argb) {
    return static_cast<uint16_t>(((argb >> 8) & 0xf800) | ((argb >> 5) & 0x07e0) | ((argb >> 3) & 0x001f));
}

// Alpha of pixel i: the companion's where there is one, else the pixel's own.
inline uint8_t alpha_at(const KitDecoded& decoded, const uint8_t* alpha, size_t i) {
    return alpha != nullptr ? alpha[i] : static_cast<uint8_t>(decoded.argb[i] >> 24);
}

// KitOk while a layer counted so far may still be held, or why it may not.
int layer_fits(size_t span_count, size_t pixel_count, bool blended, int h, const char** reason) {
    static char why[96];
    const size_t bytes = kit_layer_bytes(span_count, pixel_count, blended, h);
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

// Two passes: count the spans and their pixels, then fill them in. The count stops as soon as the layer
// may not be held, so a picture of millions of runs is refused before it costs more.
int build_layer(const KitDecoded& decoded, const uint8_t* alpha, int transparent, KitPictureLayer* layer,
                const char** reason) {
    const int w = decoded.w, h = decoded.h;
    size_t span_count = 0, pixel_count = 0;
    bool blended = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            const size_t bytes = kit_layer_bytes(span_count, pixel_count, blended, h);
            // Refused only when the layer no longer fits, which layer_fits tells.
            if (kit_picture_budget_take(bytes) != 0) return layer_fits(span_count, pixel_count, blended, h, reason);
            layer->bytes = bytes;
            layer->spans = static_cast<KitSpan*>(std::malloc((span_count > 0 ? span_count : 1) * sizeof(KitSpan)));
            layer->rows = static_cast<uint32_t*>(std::malloc((size_t(h) + 1) * sizeof(uint32_t)));
            layer->pixels = static_cast<uint16_t*>(std::malloc((pixel_count > 0 ? pixel_count : 1) * 2));
            if (blended) layer->alpha = static_cast<uint8_t*>(std::malloc(pixel_count));
            if (layer->spans == nullptr || layer->rows == nullptr || layer->pixels == nullptr ||
                (blended && layer->alpha == nullptr)) {
                *reason = "out of memory";
                return KitFailed;
            }
        }
        span_count = pixel_count = 0;
        for (int y = 0; y < h; ++y) {
            if (pass == 1) layer->rows[y] = static_cast<uint32_t>(span_count);
            const size_t row = size_t(y) * w;
            int x = 0;
            while (x < w) {
                PixelKind kind = pixel_kind(decoded.argb[row + x], alpha_at(decoded, alpha, row + x), transparent);
                int end = x + 1;
                while (end < w &&
                       pixel_kind(decoded.argb[row + end], alpha_at(decoded, alpha, row + end), transparent) == kind) {
                    ++end;
                }
                if (kind != Skipped) {
                    if (pass == 1) {
                        layer->spans[span_count] =
                            KitSpan{static_cast<uint16_t>(x), static_cast<uint16_t>(end - x),
                                    static_cast<uint8_t>(kind == Blended), static_cast<uint32_t>(pixel_count)};
                        for (int k = x; k < end; ++k) {
                            layer->pixels[pixel_count + (k - x)] = to565(decoded.argb[row + k]);
                            if (layer->alpha != nullptr) {
                                layer->alpha[pixel_count + (k - x)] = alpha_at(decoded, alpha, row + k);
                            }
                        }
                    }
                    if (kind == Blended) blended = true;
                    ++span_count;
                    pixel_count += size_t(end - x);
                }
                x = end;
            }
            if (pass == 0) {
                if (layer_fits(span_count, pixel_count, blended, h, reason) != KitOk) return KitFailed;
            }
        }
        if (pass == 1) layer->rows[h] = static_cast<uint32_t>(span_count);
    }
    layer->solid = span_count == size_t(h) && pixel_count == size_t(w) * h && !blended;
    return KitOk;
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

size_t kit_layer_bytes(size_t span_count, size_t pixel_count, bool blended, int h) {
    return span_count * sizeof(KitSpan) + (size_t(h) + 1) * sizeof(uint32_t) +
           pixel_count * (sizeof(uint16_t) + (blended ? 1 : 0));
}

int kit_picture_build(const KitDecoded& decoded, const uint8_t* alpha, int only_flag, KitPicture* picture,
                      const char** reason) {
    picture->w = decoded.w;
    picture->h = decoded.h;
    int result = KitOk;
    for (int flag = 0; flag < 2 && result == KitOk; ++flag) {
        if (only_flag == KitPictureBothFlags || only_flag == flag) {
            result = build_layer(decoded, alpha, flag, &picture->layers[flag], reason);
        }
    }
    if (result != KitOk) {
        kit_picture_release(picture);
        return KitFailed;
    }
    picture->used = 1;
    return KitOk;
}

void kit_picture_release(KitPicture* picture) {
    for (KitPictureLayer& layer : picture->layers) {
        std::free(layer.spans);
        std::free(layer.rows);
        std::free(layer.pixels);
        std::free(layer.alpha);
        kit_picture_budget_give_back(layer.bytes);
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
    const KitPictureLayer& layer = picture.layers[transparent ? 1 : 0];
    if (layer.rows == nullptr) return;
    const bool full_bright = kit_bright_is_full();
    if (layer.solid && full_bright && picture.w == KitScreenWidth && x == 0) {
        // Whole screen rows, one after the other in both: a single copy.
        std::memcpy(target + (top + first_row) * KitScreenWidth, layer.pixels + first_row * picture.w,
                    size_t(last_row - first_row) * picture.w * sizeof(uint16_t));
        return;
    }
    const int cl = static_cast<int>(clip_left), cr = static_cast<int>(clip_right);
    for (long long row = first_row; row < last_row; ++row) {
        uint16_t* dst = target + (top + row) * KitScreenWidth;
        const int shift = x;  // picture column k lands on screen column k + shift
        for (uint32_t i = layer.rows[row]; i < layer.rows[row + 1]; ++i) {
            const KitSpan& span = layer.spans[i];
            int start = span.x > cl ? span.x : cl;
            int end = span.x + span.length < cr ? span.x + span.length : cr;
            if (start >= end) {
                if (span.x >= cr) break;
                continue;
            }
            const uint16_t* src = layer.pixels + span.offset + (start - span.x);
            uint16_t* out = dst + (start + shift);
            const int count = end - start;
            if (!span.blended) {
                if (full_bright) {
                    std::memcpy(out, src, size_t(count) * sizeof(uint16_t));
                } else {
                    for (int k = 0; k < count; ++k) out[k] = kit_apply_bright(src[k]);
                }
            } else {
                const uint8_t* alpha = layer.alpha + span.offset + (start - span.x);
                for (int k = 0; k < count; ++k) {
                    uint16_t colour = full_bright ? src[k] : kit_apply_bright(src[k]);
                    out[k] = blend565(colour, out[k], alpha[k]);
                }
            }
        }
    }
}
