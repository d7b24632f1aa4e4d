// LoadImageA: bitmap files into bitmaps of their natural size, within one budget, from plain files only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "bmp_files.h"
#include "files.h"
#include "win32.h"
#include "win32_testing.h"

namespace {

const BmpLayout bits8{"8", 8, 0, false, 40, {}};
const BmpLayout rle8{"RLE8", 8, 1, false, 40, {}};

class LoadImageTest : public ::testing::Test {
  protected:
    void SetUp() override { win32_reset(); }
    void TearDown() override { win32_reset(); }
    void write(const Bytes& bytes) { write_file(path, bytes); }
    static HBITMAP load(const std::string& from) {
        return static_cast<HBITMAP>(LoadImageA(nullptr, from.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    const ScratchFolder scratch{"win32_load_image_test"};
    const std::string path = scratch.path() / "picture.bmp";
};

TEST_F(LoadImageTest, LoadsAFileIntoABitmapOfItsSizeWithoutAlpha) {
    // 32 bits: the writer sets the fourth byte of every pixel, which the reader takes as alpha.
    for (const BmpLayout& layout : {bits8, BmpLayout{"32", 32, 0, false, 40, {}}}) {
        SCOPED_TRACE(layout.name);
        write(make_pattern_bmp(layout, 13, 7));
        HBITMAP bitmap = load(path);
        ASSERT_NE(bitmap, nullptr);
        int w = 0, h = 0;
        const uint32_t* pixels = win32_bitmap_pixels(bitmap, &w, &h);
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(w, 13);
        ASSERT_EQ(h, 7);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(pixels[y * w + x], test_colours[test_index(x, y, TestColourCount)]) << x << "," << y;
        EXPECT_EQ(win32_live_bitmaps(), 1);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

// The limit is read from the header, before anything is allocated.
TEST_F(LoadImageTest, RefusesBitmapsOfMoreThan16MPixelsFromTheHeaderAlone) {
    struct Case {
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {4096, 4096, true},  {4097, 4096, false}, {16384, 1024, true}, {16384, 1025, false},
        {8192, 8192, false}, {1, 16384, true},    {16385, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        write(make_rle_bmp_ending_at_once(c.width, c.height));
        HBITMAP bitmap = load(path);
        EXPECT_EQ(bitmap != nullptr, c.accepted);
        if (bitmap != nullptr) {
            EXPECT_TRUE(DeleteObject(bitmap));
        }
    }
}

TEST_F(LoadImageTest, FailsWithNullAndKeepsNothing) {
    EXPECT_EQ(LoadImageA(nullptr, (path + ".missing").c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    write(make_pattern_bmp(bits8, 13, 7));
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, 0), nullptr);     // not from a file
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), 1, 0, 0, LR_LOADFROMFILE), nullptr);  // not a bitmap
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    Bytes broken = make_pattern_bmp(rle8, 13, 3);
    broken.resize(broken.size() - 6);
    write(broken);
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_EQ(win32_live_bitmaps(), 0);
}

// However many files are hostile, the bitmaps loaded from them take at most 32M pixels together; the
// bitmaps the program makes itself are not counted, so its back buffer is never refused for them.
TEST_F(LoadImageTest, BitmapsFromFilesShareOneBudget) {
    write(make_rle_bmp_ending_at_once(4096, 4096));
    HBITMAP first = load(path);
    HBITMAP second = load(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    int w = 0, h = 0;
    const uint32_t* pixels = win32_bitmap_pixels(second, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[static_cast<size_t>(w) * h - 1], test_colours[0]);
    EXPECT_EQ(load(path), nullptr);
    write(make_pattern_bmp(bits8, 2, 2));
    EXPECT_EQ(load(path), nullptr);  // even a small one, once the budget is spent

    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP back_buffer = CreateCompatibleBitmap(dc, 720, 480);
    EXPECT_NE(back_buffer, nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(dc, 4097, 4096), nullptr);  // no bitmap is larger than a file's may be

    EXPECT_TRUE(DeleteObject(first));
    EXPECT_NE(load(path), nullptr);
    DeleteDC(dc);
}

TEST_F(LoadImageTest, RefusesWhatIsNotAPlainFileWithoutWaitingOrReading) {
    const std::string fifo = path + ".fifo";
    const std::string folder = path + ".folder";
    const std::string huge = path + ".huge";
    const std::string link = path + ".link";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // A good bitmap followed by more bytes than any bitmap file needs, as a sparse file.
    write_file(huge, make_pattern_bmp(bits8, 2, 2));
    ASSERT_EQ(truncate(huge.c_str(), (off_t{65} << 20) + 1), 0);
    ASSERT_EQ(symlink((path + ".missing").c_str(), link.c_str()), 0);
    for (const std::string& bad : {fifo, folder, std::string("/dev/zero"), huge, link}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(load(bad), nullptr);
    }
    // A link to a plain file is that file.
    write(make_pattern_bmp(bits8, 2, 2));
    ASSERT_EQ(unlink(link.c_str()), 0);
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    EXPECT_NE(load(link), nullptr);
    EXPECT_EQ(win32_live_bitmaps(), 1);
}

}  // namespace
