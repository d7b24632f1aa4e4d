/*
 * Cuts a text into lines, places an icon and one button around them and paints the picture in
 * software. host_box_layout measures and stores positions and byte ranges; host_box_draw later
 * paints from them, so it needs the same text, into which the lines are offsets. Both passes skip
 * the same characters and take advances from the same glyph renderer, which keeps measured and
 * drawn widths equal. The caller holds the font open across both, and they share one static glyph
 * buffer, so two threads must not run them at once.
 */
#include "host_box.h"

#include <cstring>

#include "host.h"
#include "host_font.h"

namespace {

constexpr int Margin = 20;
constexpr int IconSide = 32;
constexpr int IconGap = 12;
constexpr int LineHeight = 20;
constexpr int BandHeight = 44;
constexpr int ButtonW = 80;
constexpr int ButtonH = 26;
constexpr int MinWidth = 200;

constexpr uint32_t White = 0xffffff;
constexpr uint32_t Black = 0x000000;
constexpr uint32_t BandColour = 0xf0f0f0;
constexpr uint32_t ButtonFace = 0xe1e1e1;
constexpr uint32_t ButtonFacePressed = 0xcce4f7;
constexpr uint32_t DefaultButtonBorder = 0x0078d7;
constexpr uint32_t DefaultButtonBorderPressed = 0x005499;
constexpr uint32_t WarningYellow = 0xffb900;
constexpr uint32_t ErrorRed = 0xe81123;
constexpr uint32_t InformationBlue = 0x0078d7;

// Scratch space that each glyph overwrites, one byte per pixel. host_font_render refuses glyphs
// over 255 pixels a side, so 256 * 256 bytes hold whatever it accepts.
uint8_t glyph_bitmap[256 * 256];

// Renders the whole glyph just to learn its advance. Control characters and glyphs that fail to
// render count as 0, matching draw_text, which skips them without moving the pen.
int advance_of(uint32_t code) {
    if (code < 0x20 || code == 0x7f) return 0;
    HostGlyph glyph{};
    return host_font_render(code, &glyph, glyph_bitmap, sizeof glyph_bitmap) ? glyph.advance : 0;
}

// Characters that end a phrase: they stay on the line they close rather than start the next one.
bool closing_punctuation(uint32_t code) {
    // host_box_layout lets these run past HostBoxMaxTextWidth, so a line can end up wider than 360
    // pixels; the box is sized from the measured widths and grows with it.
    switch (code) {
        case 0x3001:  // 、
        case 0x3002:  // 。
        case 0xff0c:  // ，
        case 0xff0e:  // ．
        case 0xff09:  // ）
        case 0x300d:  // 」
        case 0x300f:  // 』
        case 0xff01:  // ！
        case 0xff1f:  // ？
        case 0x30fc:  // ー
        case ',':
        case '.':
        case ')':
        case '!':
        case '?':
            return true;
        default:
            return false;
    }
}

struct Canvas {
    uint32_t* pixels;
    int w, h;
    // Clips to the canvas. The end bound still uses the unclipped x and y, so a part outside is
    // cut off, not shifted: x = -3 with rw = 5 paints columns 0 and 1.
    void fill(int x, int y, int rw, int rh, uint32_t colour) const {
        for (int row = y < 0 ? 0 : y; row < y + rh && row < h; ++row) {
            for (int column = x < 0 ? 0 : x; column < x + rw && column < w; ++column) {
                pixels[row * w + column] = colour;
            }
        }
    }
    // The four edges lie inside the rectangle, so a frame covers the same outer pixels as a fill
    // with the same arguments.
    void frame(int x, int y, int rw, int rh, uint32_t colour) const {
        fill(x, y, rw, 1, colour);
        fill(x, y + rh - 1, rw, 1, colour);
        fill(x, y, 1, rh, colour);
        fill(x + rw - 1, y, 1, rh, colour);
    }
};

// Draws a UTF-8 run of length bytes with its pen starting at x and its baseline at baseline.
void draw_text(const Canvas& canvas, const char* text, int length, int x, int baseline, uint32_t colour) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    int pen = x;
    while (p < end && *p != 0) {
        const uint32_t code = host_utf8_next(&p);
        if (code < 0x20 || code == 0x7f) continue;
        HostGlyph glyph{};
        if (!host_font_render(code, &glyph, glyph_bitmap, sizeof glyph_bitmap)) continue;
        // The glyph's left and top are offsets from the pen and the baseline, with top counted
        // upwards, hence the subtraction. Either result may fall outside the canvas, so pixels are
        // clipped one by one below.
        const int left = pen + glyph.left;
        const int top = baseline - glyph.top;
        for (int gy = 0; gy < glyph.h; ++gy) {
            const int y = top + gy;
            if (y < 0 || y >= canvas.h) continue;
            for (int gx = 0; gx < glyph.w; ++gx) {
                const int px = left + gx;
                if (glyph_bitmap[gy * glyph.w + gx] && px >= 0 && px < canvas.w)
                    canvas.pixels[y * canvas.w + px] = colour;
            }
        }
        pen += glyph.advance;
    }
}

// The width of length bytes of UTF-8 text, as drawn.
int run_width(const char* text, int length) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + length;
    int width = 0;
    while (p < end && *p != 0) width += advance_of(host_utf8_next(&p));
    return width;
}

// The warning triangle, the error disc with a cross, the information disc with an "i": one colour each,
// hard-edged like the text.
void draw_icon(const Canvas& canvas, int icon, int x0, int y0) {
    if (icon == HostIconWarning) {
        for (int y = 1; y < IconSide; ++y) {
            // Half the width of the row, rounded to the nearest pixel: y = 1 gives 31 / 31 = 1 and
            // y = 31 gives 511 / 31 = 16, so the triangle widens from 2 to 32 pixels. Row 0 stays
            // empty.
            const int half = (y * 16 + 15) / 31;
            canvas.fill(x0 + 16 - half, y0 + y, 2 * half, 1, WarningYellow);
        }
        canvas.fill(x0 + 14, y0 + 10, 4, 12, Black);
        canvas.fill(x0 + 14, y0 + 25, 4, 4, Black);
        return;
    }
    if (icon != HostIconError && icon != HostIconInformation) return;
    for (int y = 0; y < IconSide; ++y) {
        for (int x = 0; x < IconSide; ++x) {
            // Doubled coordinates put the centre between pixels 15 and 16 without fractions. At x
            // = 0, dx is -31 and dy is at least 1 in size, so the sum is 962 or more against a
            // limit of 961: the disc spans columns 1 to 30.
            const int dx = 2 * x - (IconSide - 1), dy = 2 * y - (IconSide - 1);
            if (dx * dx + dy * dy <= (IconSide - 1) * (IconSide - 1)) {
                canvas.fill(x0 + x, y0 + y, 1, 1, icon == HostIconError ? ErrorRed : InformationBlue);
            }
        }
    }
    if (icon == HostIconInformation) {
        canvas.fill(x0 + 14, y0 + 7, 4, 4, White);
        canvas.fill(x0 + 14, y0 + 13, 4, 13, White);
        return;
    }
    // Two diagonals of 3 x 3 dots, mirrored by 31 - i, which together cover rows and columns 8 to
    // 23 of the icon.
    for (int i = 9; i <= 22; ++i) {
        canvas.fill(x0 + i - 1, y0 + i - 1, 3, 3, White);
        canvas.fill(x0 + 31 - i - 1, y0 + i - 1, 3, 3, White);
    }
}

}  // namespace

void host_box_layout(const char* text_utf8, int icon, HostBoxLayout* layout) {
    *layout = HostBoxLayout{};
    HostBoxLayout& l = *layout;
    const char* text = text_utf8 != nullptr ? text_utf8 : "";
    HostFontFace face{};
    // The caller holds the font: this open only reads its metrics.
    const bool font = host_font_open(&face) == HostFontReady;
    // Without a font the pixel size stands in for the ascent, so the layout still has a usable
    // baseline.
    l.ascent = font ? face.ascent : HostFontPixelSize;
    if (font) host_font_close();
    // An unknown icon becomes HostIconNone here, so the text is not indented for a picture that
    // draw_icon would not paint.
    l.icon = icon == HostIconWarning || icon == HostIconError || icon == HostIconInformation ? icon : HostIconNone;
    l.line_height = LineHeight;

    // Lines as byte ranges; their widths are measured once they are cut.
    const unsigned char* base = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* p = base;
    int start = 0, width = 0;
    int after_space = -1, width_to_space = 0;  // where the line may break after its last space
    // Closes the line from start to end, end excluded. Once the table is full further lines are
    // dropped, while the scan itself runs on to the end of the text. An empty range is still
    // stored, which is how a blank line keeps its height.
    auto end_line = [&](int end) {
        if (l.line_count == HostBoxMaxLines) return;
        while (end > start && text[end - 1] == ' ') --end;  // a line drops the spaces it breaks at
        l.lines[l.line_count++] = HostBoxLine{start, end - start, 0};
    };
    while (*p != 0) {
        const int at = static_cast<int>(p - base);
        const uint32_t code = host_utf8_next(&p);
        const int next = static_cast<int>(p - base);
        if (code == '\n') {
            end_line(at);
            start = next, width = 0, after_space = -1;
            continue;
        }
        const int advance = advance_of(code);
        // The test at > start keeps at least one character on a line, so a glyph wider than the
        // limit cannot cause endless empty lines.
        if (width + advance > HostBoxMaxTextWidth && at > start && !closing_punctuation(code)) {
            if (after_space > start) {
                end_line(after_space);
                // The word after the space moves to the new line with its width. With width 350,
                // width_to_space 300 and an advance of 16, 366 exceeds 360; the line ends after
                // the space and the next starts at 50, then 66.
                width -= width_to_space;
                start = after_space;
            } else {
                end_line(at);
                start = at, width = 0;
            }
            after_space = -1;
        }
        width += advance;
        // Recorded after the advance is added, so width_to_space includes the space and the
        // subtraction at a break leaves just the carried word.
        if (code == ' ') after_space = next, width_to_space = width;
    }
    // Empty text still gets one empty line, while a final '\n' adds no blank line after it.
    if (p - base > start || l.line_count == 0) end_line(static_cast<int>(p - base));
    int text_w = 0;
    for (int i = 0; i < l.line_count; ++i) {
        HostBoxLine& line = l.lines[i];
        // Measured afresh because the running width included the trailing spaces that end_line
        // dropped.
        line.width = run_width(text + line.start, line.length);
        if (line.width > text_w) text_w = line.width;
    }

    const int text_h = l.line_count * LineHeight;
    const bool has_icon = l.icon != HostIconNone;
    l.icon_x = Margin;
    l.icon_y = Margin;
    l.text_x = Margin + (has_icon ? IconSide + IconGap : 0);
    // The taller of icon and text sets the height and the other is centred on it. One line beside
    // an icon: text_h 20, content_h 32, text_y 26. Five lines: text_h 100, icon_y 20 + 34 = 54.
    const int content_h = has_icon && IconSide > text_h ? IconSide : text_h;
    l.text_y = Margin + (content_h - text_h) / 2;
    if (has_icon && text_h > IconSide) l.icon_y = Margin + (text_h - IconSide) / 2;
    l.w = l.text_x + text_w + Margin;
    if (l.w < MinWidth) l.w = MinWidth;
    l.h = Margin + content_h + Margin + BandHeight;
    l.button_w = ButtonW;
    l.button_h = ButtonH;
    l.button_x = l.w - 12 - ButtonW;
    // Centred in the bottom band: for a box 116 high, 116 - 44 + 9 = 81.
    l.button_y = l.h - BandHeight + (BandHeight - ButtonH) / 2;
}

void host_box_draw(const HostBoxLayout& layout, const char* text_utf8, bool button_pressed, uint32_t* pixels) {
    const Canvas canvas{pixels, layout.w, layout.h};
    const char* text = text_utf8 != nullptr ? text_utf8 : "";
    // This fill and the band below it cover the whole box, so the caller need not clear pixels
    // first.
    canvas.fill(0, 0, layout.w, layout.h - BandHeight, White);
    canvas.fill(0, layout.h - BandHeight, layout.w, BandHeight, BandColour);
    draw_icon(canvas, layout.icon, layout.icon_x, layout.icon_y);
    // The glyphs sit in the middle of their line.
    const int baseline_offset = (LineHeight - HostFontPixelSize) / 2 + layout.ascent;
    for (int i = 0; i < layout.line_count; ++i) {
        const HostBoxLine& line = layout.lines[i];
        draw_text(canvas, text + line.start, line.length, layout.text_x,
                  layout.text_y + i * LineHeight + baseline_offset, Black);
    }
    canvas.fill(layout.button_x, layout.button_y, layout.button_w, layout.button_h,
                button_pressed ? ButtonFacePressed : ButtonFace);
    // The one button is the default one: the keys press it too.
    canvas.frame(layout.button_x, layout.button_y, layout.button_w, layout.button_h,
                 button_pressed ? DefaultButtonBorderPressed : DefaultButtonBorder);
    // A second frame one pixel further in makes the border two pixels thick.
    canvas.frame(layout.button_x + 1, layout.button_y + 1, layout.button_w - 2, layout.button_h - 2,
                 button_pressed ? DefaultButtonBorderPressed : DefaultButtonBorder);
    const char* label = "OK";
    const int label_length = static_cast<int>(std::strlen(label));
    const int label_x = layout.button_x + (layout.button_w - run_width(label, label_length)) / 2;
    const int label_baseline = layout.button_y + (layout.button_h - HostFontPixelSize) / 2 + layout.ascent;
    draw_text(canvas, label, label_length, label_x, label_baseline, Black);
}

// Right and bottom edges are excluded, as in Canvas::fill, so the area that responds is exactly
// the area painted: with button_x 108 and width 80, x from 108 to 187.
bool host_box_on_button(const HostBoxLayout& layout, int x, int y) {
    return x >= layout.button_x && x < layout.button_x + layout.button_w && y >= layout.button_y &&
           y < layout.button_y + layout.button_h;
}

bool host_box_closing_key(int virtual_key) { return virtual_key == 0x0d || virtual_key == 0x20 || virtual_key == 0x1b; }
