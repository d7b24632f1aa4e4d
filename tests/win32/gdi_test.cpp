/*
 * Checks the GDI calls by running them on small surfaces and comparing pixels, handles and results
 * with values worked out here. The pixel tests draw through memory contexts from surface(), which
 * are filled and read back straight through win32_dc_pixels, so that only the drawing call is on
 * trial. The last test adds a window and plays 20000 pseudo-random steps on the real surfaces and
 * on plain arrays side by side; the two must stay equal, so each drawing step on one side needs
 * its twin on the other. Every test starts from a reset, because contexts and bitmaps outlive the
 * calls that make them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "host_headless.h"
#include "win32.h"
#include "win32_testing.h"

namespace {

class GdiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        win32_reset();
        headless_reset();
    }
    void TearDown() override { win32_reset(); }

    // A memory context holding a new width x height bitmap, every pixel set by fill(x, y).
    HDC surface(int width, int height, uint32_t (*fill)(int x, int y)) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that
        // returns a value. The bitmap stays selected and its handle is not returned; DeleteDC on
        // the result frees the context and not the bitmap.
        EXPECT_NE(SelectObject(dc, bitmap), nullptr);
        uint32_t* pixels = mutable_pixels(dc);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * width + x] = fill(x, y);
        return dc;
    }
    static uint32_t* mutable_pixels(HDC dc) {
        return const_cast<uint32_t*>(win32_dc_pixels(dc, nullptr, nullptr, nullptr));
    }
    static uint32_t pixel(HDC dc, int x, int y) {
        int w = 0;
        // C++17 evaluates the array side of a subscript before the index, so the call has set w by
        // the time y * w + x is worked out.
        return win32_dc_pixels(dc, &w, nullptr, nullptr)[y * w + x];
    }
};

// Gives every pixel of a test surface its own colour, never 0: the row goes into the bits from 20
// up and the column into the low ones, so (2, 1) is 0x00200003. Rows up to 14 stay clear of the
// top byte.
uint32_t source_pattern(int x, int y) {
    return 0x00100000u * static_cast<uint32_t>(y + 1) + static_cast<uint32_t>(x + 1);
}
uint32_t grey(int, int) { return 0x00555555; }

TEST_F(GdiTest, RasterOperationsCombineSourceAndDestination) {
    struct Case {
        DWORD operation;
        uint32_t expected;
    };
    // The two colours share only some bits, so that no two operations give the same result: OR
    // makes 0x00FCFFFF and AND makes 0x00300000.
    const uint32_t destination_colour = 0x00F0F00F;
    const uint32_t source_colour = 0x003C0FF0;
    const Case cases[] = {
        {SRCCOPY, source_colour},
        {SRCPAINT, destination_colour | source_colour},
        {SRCAND, destination_colour & source_colour},
        {WHITENESS, 0x00FFFFFF},
        {BLACKNESS, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        HDC destination = surface(4, 4, [](int, int) { return 0x00F0F00Fu; });
        HDC source = surface(4, 4, [](int, int) { return 0x003C0FF0u; });
        ASSERT_TRUE(BitBlt(destination, 1, 1, 2, 2, source, 0, 0, c.operation));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                EXPECT_EQ(pixel(destination, x, y), inside ? c.expected : destination_colour) << x << "," << y;
            }
        DeleteDC(source);
        DeleteDC(destination);
    }
    HDC dc = surface(2, 2, grey);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, dc, 0, 0, 0x00440328));  // an operation not offered
    EXPECT_FALSE(BitBlt(dc, 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(dc, 0, 0, 2, 2, nullptr, 0, 0, WHITENESS));  // reads no source
    EXPECT_EQ(pixel(dc, 1, 1), 0x00FFFFFFu);
}

TEST_F(GdiTest, CopiesAreClippedToBothSurfaces) {
    struct Case {
        int x, y, w, h, source_x, source_y;
    };
    // Clipping may leave part of a copy or nothing, and the call succeeds either way. In {1, 1, 3,
    // 3, -2, -1} the source's first pixel lands at (3, 2), so only column 3 of rows 2 and 3 is
    // written. The INT_MAX and INT_MIN rows lead to sums that do not fit an int.
    const Case cases[] = {
        {0, 0, 4, 4, 0, 0},
        {-2, -1, 4, 4, 0, 0},
        {4, 3, 10, 10, 0, 0},
        {1, 1, 3, 3, -2, -1},
        {0, 0, 6, 6, 2, 1},
        {0, 0, 4, 4, 4, 0},
        {0, 0, 0, 3, 0, 0},
        {0, 0, -3, 3, 0, 0},
        {2, 2, INT_MAX, INT_MAX, 0, 0},
        {INT_MIN, 0, 4, 4, 0, 0},
        {0, 0, 4, 4, INT_MIN, INT_MAX},
        {5, 5, 1, 1, 3, 3},
        {-100, -100, 200, 200, -50, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.x << " " << c.y << " " << c.w << " " << c.h << " " << c.source_x << " " << c.source_y);
        HDC destination = surface(6, 6, [](int, int) { return 0x00ABCDEFu; });
        HDC source = surface(4, 4, source_pattern);
        EXPECT_TRUE(BitBlt(destination, c.x, c.y, c.w, c.h, source, c.source_x, c.source_y, SRCCOPY));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                // Written where the pixel lies in the rectangle and its source pixel in the source.
                const int64_t sx = int64_t{x} - c.x + c.source_x, sy = int64_t{y} - c.y + c.source_y;
                // Worked out in 64 bits, since an edge such as 2 + INT_MAX overflows an int.
                const bool written = x >= c.x && int64_t{x} < int64_t{c.x} + c.w && y >= c.y &&
                                     int64_t{y} < int64_t{c.y} + c.h && sx >= 0 && sx < 4 && sy >= 0 && sy < 4;
                const uint32_t expected =
                    written ? source_pattern(static_cast<int>(sx), static_cast<int>(sy)) : 0x00ABCDEFu;
                ASSERT_EQ(pixel(destination, x, y), expected) << x << "," << y;
            }
        DeleteDC(source);
        DeleteDC(destination);
    }
}

TEST_F(GdiTest, CopiesWithinOneBitmapReadTheSourceBeforeOverwritingIt) {
    for (const DWORD operation : {SRCCOPY, SRCAND, SRCPAINT}) {
        for (const int shift : {1, -1}) {
            SCOPED_TRACE(::testing::Message() << operation << " shift " << shift);
            // The 3 x 3 block at (1, 1) moves one step down and right, or up and left, and
            // overlaps itself by 2 x 2. With shift 1 a forward copy would overwrite (2, 2) before
            // reading it for (3, 3); shift -1 catches a backward copy in the same way.
            HDC dc = surface(5, 5, source_pattern);
            std::vector<uint32_t> before(win32_dc_pixels(dc, nullptr, nullptr, nullptr),
                                         win32_dc_pixels(dc, nullptr, nullptr, nullptr) + 25);
            ASSERT_TRUE(BitBlt(dc, 1 + shift, 1 + shift, 3, 3, dc, 1, 1, operation));
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    const uint32_t from = before[(y + 1) * 5 + x + 1];
                    const uint32_t to = before[(y + 1 + shift) * 5 + x + 1 + shift];
                    const uint32_t expected = operation == SRCCOPY  ? from
                                              : operation == SRCAND ? (to & from)
                                                                    : (to | from);
                    EXPECT_EQ(pixel(dc, x + 1 + shift, y + 1 + shift), expected);
                }
            DeleteDC(dc);
        }
    }
}

TEST_F(GdiTest, PatBltFillsWhiteClipped) {
    HDC dc = surface(4, 3, grey);
    // The rectangle covers columns 2 to 11 and rows -1 to 1, so on the 4 x 3 surface columns 2 and
    // 3 of rows 0 and 1 turn white.
    EXPECT_TRUE(PatBlt(dc, 2, -1, 10, 3, WHITENESS));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixel(dc, x, y), (x >= 2 && y <= 1) ? 0x00FFFFFFu : 0x00555555u);
    EXPECT_FALSE(PatBlt(dc, 0, 0, 4, 3, SRCCOPY));  // needs a source
    EXPECT_FALSE(PatBlt(nullptr, 0, 0, 4, 3, WHITENESS));
}

TEST_F(GdiTest, SelectObjectReturnsThePreviousAndRefusesBadHandlesKeepingTheSelection) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    int w = 0, h = 0;
    ASSERT_NE(win32_dc_pixels(dc, &w, &h, nullptr), nullptr);
    EXPECT_EQ(w, 1);  // its own 1x1 default bitmap
    EXPECT_EQ(h, 1);
    const HBITMAP own = win32_selected_bitmap(dc);

    HBITMAP first = CreateCompatibleBitmap(dc, 8, 8);
    HBITMAP second = CreateCompatibleBitmap(dc, 4, 4);
    EXPECT_EQ(SelectObject(dc, first), own);
    EXPECT_EQ(SelectObject(dc, second), first);

    HBITMAP deleted = CreateCompatibleBitmap(dc, 2, 2);
    ASSERT_TRUE(DeleteObject(deleted));
    const HGDIOBJ bad[] = {nullptr, deleted, reinterpret_cast<HGDIOBJ>(uintptr_t{0x1234}),
                           reinterpret_cast<HGDIOBJ>(dc)};
    for (const HGDIOBJ object : bad) {
        EXPECT_EQ(SelectObject(dc, object), nullptr);
        EXPECT_EQ(win32_selected_bitmap(dc), second);
    }
    // A bitmap is in one memory context at a time, and never in a window's.
    HDC other = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(other, second), nullptr);
    EXPECT_EQ(SelectObject(GetDC(nullptr), first), nullptr);
    // A selected bitmap cannot be deleted; once its context is gone it can.
    EXPECT_FALSE(DeleteObject(second));
    EXPECT_EQ(SelectObject(dc, own), second);
    EXPECT_TRUE(DeleteObject(second));
    EXPECT_FALSE(DeleteObject(own));  // the context's own
    EXPECT_EQ(SelectObject(dc, first), own);
    // Deletes the context while first is selected in it, which releases first for the next line.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_EQ(win32_live_bitmaps(), 0);
}

TEST_F(GdiTest, DeletedAndForeignHandlesFailWithoutHarm) {
    HDC dc = CreateCompatibleDC(nullptr);
    HDC source = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, source, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(source, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, WHITENESS));
    EXPECT_EQ(CreateCompatibleBitmap(dc, 4, 4), nullptr);
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, source), 0);  // a memory context is deleted, not released
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(source)));
    // A slot used again does not revive an old handle.
    HDC reused = CreateCompatibleDC(nullptr);
    // The new context may take the place in the table that dc had, yet it must have another
    // handle, or the stale dc would delete it on the next line.
    EXPECT_NE(reused, dc);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(reused));
    EXPECT_TRUE(DeleteDC(source));
}

TEST_F(GdiTest, TablesRunOutWithNullNotACrash) {
    std::vector<HDC> made;
    // 200 is only a ceiling for the loop; the table must fill up sooner, and the first null ends
    // it.
    for (int i = 0; i < 200; ++i) {
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr) break;
        made.push_back(dc);
    }
    EXPECT_LT(made.size(), 200u);
    EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
    for (HDC dc : made) EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(win32_live_dcs(), 0);
    // The table has room again, so the context is valid and the null comes from the width, one
    // over 16384.
    EXPECT_EQ(CreateCompatibleBitmap(CreateCompatibleDC(nullptr), 16385, 1), nullptr);
}

TEST_F(GdiTest, StockWhiteBrushIsOneLastingObject) {
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    // Deleting a stock object reports success and leaves it in place, as the same handle returned
    // afterwards shows.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_EQ(GetStockObject(99), nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), white);  // a context starts with the white brush
    DeleteDC(dc);
}

// Every drawing step on a window and on bitmaps of its size and of another, against a plain model
// in which each surface is an array and each copy reads its source before writing: a frame handed
// whole to a window, a whole bitmap filled and the like must come out as if done pixel by pixel,
// whatever comes after them.
struct ModelSurface {
    int width, height;
    std::vector<uint32_t> pixels;
};

// Draws one step on the model by visiting every pixel of the target. from may be null for the two
// fills, which never look at it. In a copy, pixels whose source would lie outside from keep their
// colour.
void model_blit(ModelSurface& to, int x, int y, int w, int h, const ModelSurface* from, int sx, int sy,
                DWORD operation) {
    // The source is copied whole first, because from and to may be the same surface and the loop
    // would otherwise read pixels it had already changed.
    const std::vector<uint32_t> source = from != nullptr ? from->pixels : std::vector<uint32_t>{};
    for (int dy = 0; dy < to.height; ++dy)
        for (int dx = 0; dx < to.width; ++dx) {
            if (dx < x || dx >= x + w || dy < y || dy >= y + h) continue;
            uint32_t& pixel = to.pixels[dy * to.width + dx];
            if (operation == WHITENESS || operation == BLACKNESS) {
                pixel = operation == WHITENESS ? 0x00FFFFFFu : 0;
                continue;
            }
            const int fx = dx - x + sx, fy = dy - y + sy;
            if (fx < 0 || fy < 0 || fx >= from->width || fy >= from->height) continue;
            const uint32_t value = source[fy * from->width + fx];
            pixel = operation == SRCCOPY ? value : operation == SRCAND ? (pixel & value) : (pixel | value);
        }
}

LRESULT CALLBACK model_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(GdiTest, DrawingStepsInAnyOrderMatchAPixelByPixelModel) {
    // Without borders the window's drawing area is exactly W x H, the size of model 0 and of
    // bitmaps 1 and 2.
    headless_set_borders(0, 0, 0, 0);
    constexpr int W = 16, H = 12;
    HWND window = win32_test_window("Model", model_proc, GetStockObject(WHITE_BRUSH), W, H);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);

    // Contexts 0: the window; 1 and 2: bitmaps of the window's size; 3: a smaller bitmap.
    HDC dcs[4] = {GetDC(window), surface(W, H, source_pattern), surface(W, H, grey), surface(10, 7, source_pattern)};
    ModelSurface model[4] = {{W, H, std::vector<uint32_t>(W * H, 0x00FFFFFF)},
                             {W, H, {}},
                             {W, H, std::vector<uint32_t>(W * H, 0x00555555)},
                             {10, 7, {}}};
    for (int i : {1, 3})
        for (int y = 0; y < model[i].height; ++y)
            for (int x = 0; x < model[i].width; ++x) model[i].pixels.push_back(source_pattern(x, y));
    // The assertions leave only the lambda, not the test, so the steps go on after a mismatch.
    // step is used in the message alone; -1 and -2 mark the checks after the loop.
    auto expect_equal = [&](int index, int step) {
        int w = 0, h = 0;
        const uint32_t* pixels =
            index == 0 ? win32_window_pixels(window, &w, &h) : win32_dc_pixels(dcs[index], &w, &h, nullptr);
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(w, model[index].width);
        ASSERT_EQ(h, model[index].height);
        ASSERT_EQ(std::vector<uint32_t>(pixels, pixels + w * h), model[index].pixels)
            << "surface " << index << " after step " << step;
    };

    // A fixed seed makes each run play the same steps, so a failing step can be reached again. The
    // result comes from bits 16 and up, as the low bits of such a generator repeat after short
    // cycles.
    uint32_t state = 12345;
    auto next = [&](int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
    };
    const DWORD operations[] = {SRCCOPY, SRCCOPY, SRCCOPY, SRCAND, SRCPAINT, WHITENESS};
    for (int step = 0; step < 20000; ++step) {
        // The window is drawn on half the time, so that frames handed over meet each other.
        const int to = next(2) == 0 ? 0 : next(4);
        // Kind 0 erases the window or reads a bitmap. Kind 1 resizes the window, but for a bitmap
        // it joins 2 and 3 as a fill. Kinds 4 to 9 copy. Moving or adding a call to next changes
        // every step after it.
        const int kind = next(10);
        if (kind == 0 && to == 0) {
            // The window uncovered: erased with its class brush at the next paint.
            InvalidateRgn(window, nullptr, TRUE);
            UpdateWindow(window);
            std::fill(model[0].pixels.begin(), model[0].pixels.end(), 0x00FFFFFFu);
        } else if (kind == 0) {
            // Reading a bitmap's pixels settles what it holds.
            expect_equal(to, step);
        } else if (kind == 1 && to == 0) {
            // Resized there and back: white again, at its size.
            SetWindowPos(window, HWND_TOP, 0, 0, W + 1, H, SWP_NOMOVE);
            SetWindowPos(window, HWND_TOP, 0, 0, W, H, SWP_NOMOVE);
            std::fill(model[0].pixels.begin(), model[0].pixels.end(), 0x00FFFFFFu);
        } else if (kind <= 3) {
            const DWORD operation = next(2) == 0 ? WHITENESS : BLACKNESS;
            const bool whole = next(2) == 0;
            const int x = whole ? 0 : next(20) - 4, y = whole ? 0 : next(16) - 4;
            const int w = whole ? model[to].width : next(20), h = whole ? model[to].height : next(16);
            ASSERT_TRUE(PatBlt(dcs[to], x, y, w, h, operation));
            model_blit(model[to], x, y, w, h, nullptr, 0, 0, operation);
        } else {
            // from may be the same surface as to, or the window, so copies within one surface and
            // out of the window are played too.
            const int from = next(4);
            const DWORD operation = operations[next(6)];
            // Half the copies are whole and pixel for pixel, the case that hands a frame over.
            const bool whole = next(2) == 0;
            const int x = whole ? 0 : next(22) - 5, y = whole ? 0 : next(18) - 5;
            const int w = whole ? model[to].width : next(22), h = whole ? model[to].height : next(18);
            const int sx = whole ? 0 : next(22) - 5, sy = whole ? 0 : next(18) - 5;
            ASSERT_TRUE(BitBlt(dcs[to], x, y, w, h, dcs[from], sx, sy, operation));
            model_blit(model[to], x, y, w, h, &model[from], sx, sy, operation);
        }
        // Only the window is compared after each step. Reading a bitmap's pixels settles it, so
        // comparing all four here would keep steps from piling up unsettled; kind 0 and the check
        // after the loop cover the bitmaps.
        expect_equal(0, step);
    }
    for (int index = 0; index < 4; ++index) expect_equal(index, -1);

    // A bitmap that was last handed to the window keeps its picture when the window goes.
    ASSERT_TRUE(BitBlt(dcs[0], 0, 0, W, H, dcs[1], 0, 0, SRCCOPY));
    model_blit(model[0], 0, 0, W, H, &model[1], 0, 0, SRCCOPY);
    ReleaseDC(window, dcs[0]);
    DestroyWindow(window);
    for (int index = 1; index < 4; ++index) expect_equal(index, -2);
    for (int index = 1; index < 4; ++index) DeleteDC(dcs[index]);
}

}  // namespace
