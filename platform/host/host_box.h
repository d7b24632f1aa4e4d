// The message box's picture: its text wrapped to lines, an icon, one OK button, drawn into 0x00RRGGBB
// pixels with the host's font. The same on every desktop, since the host draws it all itself.
#pragma once

#include <cstdint>

constexpr int HostBoxMaxLines = 24;
constexpr int HostBoxMaxTextWidth = 360;  // longer lines wrap

struct HostBoxLine {
    int start;   // byte offset into the text
    int length;  // bytes
    int width;   // pixels
};

struct HostBoxLayout {
    int w, h;
    int icon;  // HostMessageIcon
    int icon_x, icon_y;
    int text_x, text_y;  // top-left corner of the first line
    int line_height;
    int ascent;
    int line_count;
    HostBoxLine lines[HostBoxMaxLines];
    int button_x, button_y, button_w, button_h;
};

// Lays out a UTF-8 text with the font the caller holds open (host_font_open); without it the text takes
// no room. Lines break at '\n' and wherever a line would pass HostBoxMaxTextWidth: after the last space in
// it where there is one, else between two characters (never before closing punctuation such as "。").
// Lines past HostBoxMaxLines are left out.
void host_box_layout(const char* text_utf8, int icon, HostBoxLayout* layout);
// Draws the whole box into pixels (layout.w x layout.h, rows packed); the button pressed or not.
void host_box_draw(const HostBoxLayout& layout, const char* text_utf8, bool button_pressed, uint32_t* pixels);
// True for a point of the box on its OK button.
bool host_box_on_button(const HostBoxLayout& layout, int x, int y);
// True for the keys that close the box as its OK button does (Windows virtual-key codes): Enter, Space, Esc.
bool host_box_closing_key(int virtual_key);
