/*
 * Checks the BMP reader on files built in memory, and then LoadImageA on files on disk. decode
 * runs the reader's two steps in order: bmp_read_info judges the header and gives the size, then
 * bmp_decode fills a buffer of that size. Good files are compared pixel by pixel with the colours
 * of the test picture, and spoilt ones must be refused. The LoadImageA tests reset the win32 state
 * around each test, since live bitmaps and the pixel budget are counted across calls.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bmp_reader.h"
#include "bmp_writer.h"
#include "win32.h"
#include "win32_testing.h"

namespace {

// ok is true only when both reader steps succeed. If the header is refused the size stays 0 x 0
// and pixels stays empty; if only the pixel data is refused, pixels holds whatever the decoder
// left there.
struct Decoded {
    bool ok;
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

Decoded decode(const std::vector<uint8_t>& file) {
    Decoded result{false, 0, 0, {}};
    BmpInfo info;
    if (!bmp_read_info(file.data(), file.size(), &info)) return result;
    result.width = info.width;
    result.height = info.height;
    // The filler makes a pixel the decoder leaves out show as a mismatch, where a zeroed buffer
    // could pass for black.
    result.pixels.assign(static_cast<size_t>(info.width) * info.height, 0xDEADBEEF);
    result.ok = bmp_decode(file.data(), file.size(), info, result.pixels.data(), info.width);
    return result;
}

// Columns are the name, bits per pixel, compression as BMP headers number it (0 none, 1 RLE8, 2
// RLE4, 3 channel masks), whether rows run top-down, header size in bytes, and the red, green and
// blue masks. The LoadImageA tests take row 3, plain 8 bits, by index, so new rows belong after
// it.
const BmpLayout good_layouts[] = {
    {"1 bit", 1, 0, false, 40, {}},
    {"1 bit top-down", 1, 0, true, 40, {}},
    {"4 bits", 4, 0, false, 40, {}},
    {"8 bits", 8, 0, false, 40, {}},
    {"8 bits top-down", 8, 0, true, 40, {}},
    {"8 bits core header", 8, 0, false, 12, {}},
    {"24 bits core header", 24, 0, false, 12, {}},
    {"16 bits 5-5-5", 16, 0, false, 40, {}},
    {"16 bits 5-6-5 fields", 16, 3, false, 40, {0xF800, 0x07E0, 0x001F}},
    {"16 bits 4-4-4 fields top-down", 16, 3, true, 40, {0x0F00, 0x00F0, 0x000F}},
    {"24 bits", 24, 0, false, 40, {}},
    {"24 bits top-down", 24, 0, true, 40, {}},
    {"32 bits", 32, 0, false, 40, {}},
    {"32 bits fields, blue high", 32, 3, false, 40, {0x000000FF, 0x0000FF00, 0x00FF0000}},
    {"32 bits fields, V4 header", 32, 3, false, 108, {0x00FF0000, 0x0000FF00, 0x000000FF}},
    {"32 bits fields, V5 header, top-down", 32, 3, true, 124, {0xFF000000, 0x00FF0000, 0x0000FF00}},
    {"RLE8", 8, 1, false, 40, {}},
    {"RLE4", 4, 2, false, 40, {}},
};

TEST(BmpReader, DecodesEveryLayoutToTheSamePicture) {
    // Odd sizes, so rows need padding and 1- and 4-bit rows end inside a byte.
    for (const BmpLayout& layout : good_layouts) {
        for (const auto& [width, height] : {std::pair{13, 7}, std::pair{1, 1}, std::pair{40, 3}}) {
            SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(width) + "x" + std::to_string(height));
            const Decoded picture = decode(write_bmp(layout, width, height));
            ASSERT_TRUE(picture.ok);
            ASSERT_EQ(picture.width, width);
            ASSERT_EQ(picture.height, height);
            // One bit can name only two palette entries, so the expected 1-bit picture is reckoned
            // with two colours.
            const int colours = layout.bits == 1 ? 2 : TestColourCount;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(picture.pixels[y * width + x], test_colours[test_index(x, y, colours)]) << x << "," << y;
        }
    }
}

TEST(BmpReader, ScalesNarrowChannelsToFullRange) {
    // 5-5-5: 31 is full, 16 is just over half.
    BmpLayout layout{"16", 16, 0, false, 40, {}};
    std::vector<uint8_t> file = write_bmp(layout, 1, 1);
    BmpInfo info;
    ASSERT_TRUE(bmp_read_info(file.data(), file.size(), &info));
    // The single pixel sits at pixel_offset, red in the highest bits. Scaled by 255/31, 31 gives
    // 0xFF, 16 gives 132 or 0x84, and 1 gives 8; a bare shift by three would give 0xF88008 and
    // fail.
    put16(file, info.pixel_offset, (31u << 10) | (16u << 5) | 1u);
    const Decoded picture = decode(file);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.pixels[0], 0xFF8408u);
}

// RLE escapes written by hand: a jump leaves pixels at palette entry 0, literal stretches are padded.
TEST(BmpReader, FollowsRleEscapes) {
    BmpLayout layout{"RLE8", 8, 1, false, 40, {}};
    std::vector<uint8_t> file = write_bmp(layout, 6, 3);
    BmpInfo info;
    ASSERT_TRUE(bmp_read_info(file.data(), file.size(), &info));
    file.resize(info.pixel_offset);
    // A non-zero first byte is the length of a run. A zero starts an escape: 0 ends the row, 1
    // ends the picture, 2 jumps, and 3 or more is a literal of that many pixels, padded to an even
    // number of bytes.
    const uint8_t stream[] = {2, 1,              // bottom row: two of colour 1
                              0, 2, 1, 1,        // jump right 1, up 1
                              0, 3, 2, 3, 4, 0,  // literal of three (padded), row 1 from x 3
                              0, 0,              // end of row
                              6, 5,              // top row: six of colour 5
                              0, 1};             // end of picture
    file.insert(file.end(), std::begin(stream), std::end(stream));
    const Decoded picture = decode(file);
    ASSERT_TRUE(picture.ok);
    const uint32_t k = test_colours[0];
    const uint32_t c1 = test_colours[1], c2 = test_colours[2], c3 = test_colours[3], c4 = test_colours[4],
                   c5 = test_colours[5];
    // The stream runs from the bottom row up, while the decoded picture starts with the top row.
    // The entries k are pixels that no run or literal reaches: x 2 to 5 at the bottom, x 0 to 2 in
    // the middle.
    const std::vector<uint32_t> expected = {c5, c5, c5, c5, c5, c5,  //
                                            k,  k,  k,  c2, c3, c4,  //
                                            c1, c1, k,  k,  k,  k};
    EXPECT_EQ(picture.pixels, expected);

    BmpLayout layout4{"RLE4", 4, 2, false, 40, {}};
    file = write_bmp(layout4, 8, 1);
    ASSERT_TRUE(bmp_read_info(file.data(), file.size(), &info));
    file.resize(info.pixel_offset);
    // A run takes its colours in turn from the two halves of its byte. The literal's five pixels
    // fill two and a half bytes, so the low half of 0x70 is unused, and a zero follows because
    // three bytes is odd.
    const uint8_t stream4[] = {3, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1};  // run 1 2 1, padded literal 3 to 7
    file.insert(file.end(), std::begin(stream4), std::end(stream4));
    const Decoded picture4 = decode(file);
    ASSERT_TRUE(picture4.ok);
    EXPECT_EQ(picture4.pixels, (std::vector<uint32_t>{c1, c2, c1, c3, c4, c5, test_colours[6], test_colours[7]}));
}

// Each bad file is a good one with one fault.
struct BadBmp {
    const char* name;
    BmpLayout layout;
    void (*spoil)(std::vector<uint8_t>& file, const BmpInfo& good);
};

void set_rle(std::vector<uint8_t>& file, const BmpInfo& good, std::vector<uint8_t> stream) {
    file.resize(good.pixel_offset);
    file.insert(file.end(), stream.begin(), stream.end());
}

const BmpLayout bits8{"8", 8, 0, false, 40, {}};
const BmpLayout bits24{"24", 24, 0, false, 40, {}};
const BmpLayout rle8{"RLE8", 8, 1, false, 40, {}};
const BmpLayout rle4{"RLE4", 4, 2, false, 40, {}};
const BmpLayout fields32{"32", 32, 3, false, 40, {0xFF0000, 0xFF00, 0xFF}};
const BmpLayout fields16{"16", 16, 3, false, 40, {0xF800, 0x07E0, 0x001F}};

// The numbers given to put16 and put32 are byte offsets in the file: 10 pixel offset, 14 header
// size, 18 width, 22 height, 26 planes, 28 bits per pixel, 30 compression, and 54 the first mask,
// right after the 14-byte file header and the 40-byte info header. The lambdas capture nothing, so
// they convert to the plain function pointer in BadBmp.
const BadBmp bad_files[] = {
    {"empty", bits8, [](auto& f, auto&) { f.clear(); }},
    {"ten bytes", bits8, [](auto& f, auto&) { f.resize(10); }},
    {"no signature", bits8, [](auto& f, auto&) { f[1] = 'X'; }},
    {"unknown header size", bits8, [](auto& f, auto&) { put32(f, 14, 20); }},
    {"header past the end", bits8, [](auto& f, auto&) { f.resize(40); }},
    {"pixels cut short", bits24, [](auto& f, auto&) { f.pop_back(); }},
    {"height beyond the data", bits24, [](auto& f, auto&) { put32(f, 22, 9); }},
    {"pixel offset past the end", bits24, [](auto& f, auto&) { put32(f, 10, 0x7FFFFFF0); }},
    {"width 0", bits24, [](auto& f, auto&) { put32(f, 18, 0); }},
    {"height 0", bits24, [](auto& f, auto&) { put32(f, 22, 0); }},
    {"negative width", bits24, [](auto& f, auto&) { put32(f, 18, static_cast<uint32_t>(-4)); }},
    {"width 16385", bits24, [](auto& f, auto&) { put32(f, 18, 16385); }},
    {"height -16385", bits24, [](auto& f, auto&) { put32(f, 22, static_cast<uint32_t>(-16385)); }},
    {"height of the most negative int", bits24, [](auto& f, auto&) { put32(f, 22, 0x80000000u); }},
    {"7 bits per pixel", bits8, [](auto& f, auto&) { put16(f, 28, 7); }},
    {"2 planes", bits8, [](auto& f, auto&) { put16(f, 26, 2); }},
    {"JPEG inside", bits24, [](auto& f, auto&) { put32(f, 30, 4); }},
    {"RLE8 on 24 bits", bits24, [](auto& f, auto&) { put32(f, 30, 1); }},
    {"palette past the end", bits8, [](auto& f, auto& g) { f.resize(g.pixel_offset - 2); }},
    {"palette index past the palette", bits8, [](auto& f, auto& g) { f[g.pixel_offset] = TestColourCount; }},
    {"mask with a hole", fields32, [](auto& f, auto&) { put32(f, 54, 0xF0F000); }},
    {"16-bit mask above 16 bits", fields16, [](auto& f, auto&) { put32(f, 54, 0x1F0000); }},
    {"RLE top-down", rle8, [](auto& f, auto&) { put32(f, 22, static_cast<uint32_t>(-3)); }},
    {"RLE8 run past the row", rle8,
     [](auto& f, auto& g) {
         set_rle(f, g, {14, 1, 0, 1});
     }},
    {"RLE8 literal past the row", rle8,
     [](auto& f, auto& g) {
         set_rle(f, g, {0, 14, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1});
     }},
    {"RLE8 literal cut short", rle8,
     [](auto& f, auto& g) {
         set_rle(f, g, {0, 5, 1, 1});
     }},
    {"RLE8 jump past the picture", rle8,
     [](auto& f, auto& g) {
         set_rle(f, g, {0, 2, 0, 9, 1, 1, 0, 1});
     }},
    {"RLE8 jump cut short", rle8,
     [](auto& f, auto& g) {
         set_rle(f, g, {0, 2, 1});
     }},
    {"RLE8 rows past the picture", rle8,
     [](auto& f, auto& g) {
         // Four row ends from row 0 lead to row 4, while the picture has rows 0 to 2, so the run
         // would land outside it.
         set_rle(f, g, {0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 1});
     }},
    {"RLE8 stream ends mid-picture", rle8,
     [](auto& f, auto& g) {
         set_rle(f, g, {2, 1, 0, 0});
     }},
    {"RLE8 bad palette index", rle8,
     [](auto& f, auto& g) {
         set_rle(f, g, {2, 200, 0, 1});
     }},
    {"RLE4 bad palette index", rle4,
     [](auto& f, auto& g) {
         // A run of two uses both halves of 0x1F: the first pixel is entry 1, the second entry 15,
         // which is past the palette.
         set_rle(f, g, {2, 0x1F, 0, 1});
     }},
    {"RLE4 literal cut short", rle4,
     [](auto& f, auto& g) {
         set_rle(f, g, {0, 7, 0x11});
     }},
};

TEST(BmpReader, RefusesBadFiles) {
    for (const BadBmp& bad : bad_files) {
        SCOPED_TRACE(bad.name);
        std::vector<uint8_t> file = write_bmp(bad.layout, 13, 3);
        BmpInfo good;
        // Proves that the file is accepted before it is spoilt, so that the refusal below is due
        // to the fault alone.
        ASSERT_TRUE(bmp_read_info(file.data(), file.size(), &good));
        bad.spoil(file, good);
        // A copy of exactly the bad bytes, so a read past the end shows under the sanitizers.
        std::vector<uint8_t> exact(file.begin(), file.end());
        exact.shrink_to_fit();
        EXPECT_FALSE(decode(exact).ok);
    }
}

// A file of a few dozen bytes that claims width x height and whose RLE8 stream ends at once: every pixel
// is palette entry 0.
std::vector<uint8_t> rle_ending_at_once(int width, int height) {
    std::vector<uint8_t> file = write_bmp(rle8, 1, 1);
    BmpInfo info;
    bmp_read_info(file.data(), file.size(), &info);
    file.resize(info.pixel_offset);
    file.push_back(0);
    file.push_back(1);
    // The size is changed last, because bmp_read_info refuses some of the sizes asked for and
    // pixel_offset had to be read first.
    put32(file, 18, static_cast<uint32_t>(width));
    put32(file, 22, static_cast<uint32_t>(height));
    return file;
}

// The limit is read from the header, before anything is allocated.
TEST(BmpReader, RefusesPicturesOfMoreThan16MPixelsFromTheHeaderAlone) {
    struct Case {
        int width, height;
        bool accepted;
    };
    // The limit is 4096 x 4096 = 16777216 pixels, included. 16384 x 1024 is the same number, and
    // one more column or row goes over it: 4097 x 4096 is 16781312. A single side may be as long
    // as 16384.
    const Case cases[] = {
        {4096, 4096, true},   {4097, 4096, false}, {16384, 1024, true},
        {16384, 1025, false}, {8192, 8192, false}, {1, 16384, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        const std::vector<uint8_t> file = rle_ending_at_once(c.width, c.height);
        BmpInfo info;
        EXPECT_EQ(bmp_read_info(file.data(), file.size(), &info), c.accepted);
    }
}

// Puts BMP files on disk for LoadImageA and counts the bitmaps it keeps. The resets clear what
// other tests left, which would otherwise disturb the live count and use up the shared budget.
class LoadImageTest : public ::testing::Test {
  protected:
    void SetUp() override { win32_reset(); }
    void TearDown() override {
        win32_reset();
        std::remove(path.c_str());
    }
    void write(const std::vector<uint8_t>& bytes) { write_to(path, bytes); }
    static void write_to(const std::string& to, const std::vector<uint8_t>& bytes) {
        FILE* file = std::fopen(to.c_str(), "wb");
        // A fatal assertion leaves only this function, so the test that called it carries on after
        // a failed open.
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    static HBITMAP load(const std::string& from) {
        return static_cast<HBITMAP>(LoadImageA(nullptr, from.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    std::string path = testing::TempDir() + "win32_load_image_test_" + std::to_string(getpid()) + ".bmp";
};

TEST_F(LoadImageTest, LoadsAFileIntoABitmapOfItsSize) {
    write(write_bmp(good_layouts[3], 13, 7));
    HANDLE bitmap = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    ASSERT_NE(bitmap, nullptr);
    int w = 0, h = 0;
    const uint32_t* pixels = win32_bitmap_pixels(static_cast<HBITMAP>(bitmap), &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 7);
    // The bottom right pixel, the last of 91, where a wrong row order or row length is likely to
    // show.
    EXPECT_EQ(pixels[6 * 13 + 12], test_colours[test_index(12, 6, TestColourCount)]);
    EXPECT_EQ(win32_live_bitmaps(), 1);
}

TEST_F(LoadImageTest, FailsWithNullAndKeepsNothing) {
    EXPECT_EQ(LoadImageA(nullptr, (path + ".missing").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    write(write_bmp(good_layouts[3], 13, 7));
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);     // not from a file
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), 1, 0, 0, LR_LOADFROMFILE), nullptr);  // not a bitmap
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    std::vector<uint8_t> broken = write_bmp(rle8, 13, 3);
    // Six bytes off the end spoil the RLE8 data and leave the header whole, so the load fails
    // after the size has been accepted.
    broken.resize(broken.size() - 6);
    write(broken);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(win32_live_bitmaps(), 0);
}

// However many files are hostile, the bitmaps loaded from them take at most 32M pixels together; the
// bitmaps the program makes itself are not counted, so its back buffer is never refused for them.
TEST_F(LoadImageTest, BitmapsFromFilesShareOneBudget) {
    // Each load takes 4096 x 4096 = 16M pixels, so two of them use up the 32M budget exactly.
    write(rle_ending_at_once(4096, 4096));
    HBITMAP first = load(path);
    HBITMAP second = load(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int w = 0, h = 0;
    const uint32_t* pixels = win32_bitmap_pixels(second, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[static_cast<size_t>(w) * h - 1], test_colours[0]);
    EXPECT_EQ(load(path), nullptr);
    write(write_bmp(good_layouts[3], 2, 2));
    EXPECT_EQ(load(path), nullptr);  // even a small one, once the budget is spent

    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP back_buffer = CreateCompatibleBitmap(dc, 720, 480);
    EXPECT_NE(back_buffer, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 4097, 4096), nullptr);  // no bitmap is larger than a file's may be

    // Deleting the first bitmap returns its 16M pixels to the budget. The path now holds the 2 x 2
    // file, which fits.
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_NE(load(path), nullptr);
    DeleteDC(dc);
}

TEST_F(LoadImageTest, RefusesWhatIsNotAPlainFileWithoutWaitingOrReading) {
    const std::string fifo = path + ".fifo";
    const std::string folder = path + ".folder";
    const std::string huge = path + ".huge";
    const std::string link = path + ".link";
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // A good bitmap followed by more bytes than any bitmap file needs, as a sparse file.
    write_to(huge, write_bmp(good_layouts[3], 2, 2));
    // This makes 65 MiB and one byte. The largest picture, 16M pixels of 4 bytes, takes 64 MiB,
    // which leaves 1 MiB for headers and palette.
    ASSERT_EQ(truncate(huge.c_str(), (off_t{65} << 20) + 1), 0);
    ASSERT_EQ(symlink((path + ".missing").c_str(), link.c_str()), 0);
    for (const std::string& bad : {fifo, folder, std::string("/dev/zero"), huge, link}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(load(bad), nullptr);
    }
    // A link to a plain file is that file.
    write(write_bmp(good_layouts[3], 2, 2));
    // symlink fails if the name is taken, so the dangling link has to go first.
    std::remove(link.c_str());
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    EXPECT_NE(load(link), nullptr);
    EXPECT_EQ(win32_live_bitmaps(), 1);
    for (const std::string& made : {fifo, huge, link}) std::remove(made.c_str());
    rmdir(folder.c_str());
}

}  // namespace
