// Pictures through the kit: every format, the archive, the "_a" companion, transparency, blending,
// draw bright, clipping, handles, and bad files as clean failures with a log line.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_files.h"
#include "files.h"
#include "host.h"
#include "kit.h"
#include "kit_fixture.h"
#include "kit_record.h"
#include "pictures.h"
#include "text.h"
#include "zip_files.h"

namespace {

// A 2x2 picture: red, green / blue, white.
const Pixels quad = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
// The pixels of quad as the screen holds them, 5 bits of red, 6 of green and 5 of blue: 0xff00ff00
// becomes 0x07e0. Both arrays must keep the same order, since the tests match them by index.
const uint16_t quad565[4] = {0xf800, 0x07e0, 0x001f, 0xffff};

using PictureTest = StartedKitTest;

// Counts the pixels of the whole screen that are not 0. Black drawn on a cleared screen goes
// uncounted, so the pictures counted this way must hold no black.
int count_lit(const uint16_t* screen) {
    int lit = 0;
    for (int i = 0; i < KitScreenWidth * KitScreenHeight; ++i) lit += screen[i] != 0;
    return lit;
}

// Names and contents are set against each other, a BMP called b.png for one, so only the content
// can tell the format. Four different colours in quad reveal a flipped row order or swapped
// channels.
TEST_F(PictureTest, EachFormatLoadsByContentWhateverItsName) {
    // The first two bytes are the little-endian colour 0xf800, the next two 0x001f. The last four
    // are 2-bit indices, all 0, so each of the 16 pixels takes the first colour, red.
    Bytes dxt1 = {0x00, 0xf8, 0x1f, 0x00, 0x00, 0x00, 0x00, 0x00};  // one red 4x4 block
    struct Case {
        const char* path;
        Bytes bytes;
    } cases[] = {
        {"image\\p.btr", make_png(2, 2, quad)},       {"image\\b.png", make_bmp(2, 2, quad)},
        {"image\\t.btr", make_tga(2, 2, quad, true)}, {"image\\r.btr", make_bgra(2, 2, quad)},
        {"image\\d.btr", make_dds_rgba(2, 2, quad)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string file = c.path;
        // Index 5 is the backslash after "image", so the disk path gets a slash while load still
        // receives the backslash form. A case under a folder name of another length would break
        // this.
        file[5] = '/';
        write_file(folder / file, c.bytes);
        int handle = load(c.path);
        ASSERT_GE(handle, 0) << log_text();
        kit_clear_draw_target();
        EXPECT_EQ(kit_draw_image(100, 50, handle, 0), 0);
        EXPECT_EQ(at(100, 50), quad565[0]);
        EXPECT_EQ(at(101, 50), quad565[1]);
        EXPECT_EQ(at(100, 51), quad565[2]);
        EXPECT_EQ(at(101, 51), quad565[3]);
        // Exactly four lit pixels means that nothing was drawn beyond the 2x2 picture.
        EXPECT_EQ(count_lit(kit_record_back_buffer()), 4);
        EXPECT_STREQ(kit_record_image_path(handle), c.path);
    }
    write_file(folder / "image/x.dds", make_dds_blocks(4, 4, "DXT1", dxt1));
    write_file(folder / "image/j.jpg", jpeg_red_blue());
    int dds = load("image\\x.dds"), jpeg = load("image\\j.jpg");
    ASSERT_GE(dds, 0);
    ASSERT_GE(jpeg, 0);
    kit_draw_image(0, 0, dds, 0);
    kit_draw_image(10, 0, jpeg, 0);
    EXPECT_EQ(at(3, 3), 0xf800);
    // JPEG is lossy, so only the channel that should be full is checked, not the whole pixel. The
    // picture starts at x = 10 and is 16 wide, which makes (25, 7) its last pixel.
    EXPECT_EQ(at(10, 0) >> 11, 31);  // red half of the JPEG
    EXPECT_EQ(at(25, 7) & 31, 31);   // blue half
}

TEST_F(PictureTest, FlagOneSkipsPureBlackOnlyAndAlphaBlends) {
    // black, near-black, alpha 0 (red), alpha 128 (white)
    const Pixels pixels = {0xff000000, 0xff080808, 0x00ff0000, 0x80ffffff};
    write_file(folder / "image/k.png", make_png(4, 1, pixels));
    int handle = load("image\\k.png");
    ASSERT_GE(handle, 0);
    const uint16_t grey = rgb565(0x40, 0x40, 0x40);
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        // The background is grey rather than black, so that a skipped pixel can be told from a
        // black one that was drawn. It is laid again for each flag, because the first draw
        // overwrites it.
        for (int x = 0; x < 4; ++x) const_cast<uint16_t*>(kit_record_back_buffer())[x] = grey;
        kit_draw_image(0, 0, handle, flag);
        // Pure black is the only one of the four pixels on which the flag has an effect: drawn as
        // 0 under flag 0, left grey under flag 1.
        EXPECT_EQ(at(0, 0), flag ? grey : 0);
        EXPECT_EQ(at(1, 0), rgb565(8, 8, 8));
        EXPECT_EQ(at(2, 0), grey);
        // Half of white over dark grey: about (0x40 + 0xff) / 2 in each channel.
        EXPECT_NEAR(at(3, 0) >> 11, (0x40 + 0xff) / 2 >> 3, 1);
        // Shifts bind looser than the division: (0x40 + 0xff) / 2 is 159, and 159 >> 2 gives 39 of
        // the 63 steps of green. The margin of 1 allows for rounding in the blend.
        EXPECT_NEAR((at(3, 0) >> 5) & 63, (0x40 + 0xff) / 2 >> 2, 1);
    }
}

TEST_F(PictureTest, TheAlphaCompanionGivesAlphaByBrightness) {
    write_file(folder / "image/c.png", make_png(3, 1, solid(3, 1, 0xffffffff)));
    // Black, white and mid-grey should become alpha 0, 255 and about 128. The white picture over a
    // black screen then shows 0, 0xffff and about 16 of 31 in red.
    write_file(folder / "image/c_a.png", make_png(3, 1, {0xff000000, 0xffffffff, 0xff808080}));
    // A companion of another size is ignored.
    write_file(folder / "image/w.png", make_png(3, 1, solid(3, 1, 0xffffffff)));
    // This companion is 2 wide against the picture's 3, and black. Were it applied, pixels would
    // vanish, so three white pixels in row 1 prove that it was ignored.
    write_file(folder / "image/w_a.png", make_png(2, 1, solid(2, 1, 0xff000000)));
    int with = load("image\\c.png"), wrong = load("image\\w.png");
    ASSERT_GE(with, 0);
    ASSERT_GE(wrong, 0);
    kit_draw_image(0, 0, with, 0);
    kit_draw_image(0, 1, wrong, 0);
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(1, 0), 0xffff);
    EXPECT_NEAR(at(2, 0) >> 11, 16, 1);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(at(x, 1), 0xffff);
    EXPECT_NE(log_text().find("picture image\\w.png: alpha companion of another size, ignored"), std::string::npos);
}

TEST_F(PictureTest, TheFoldersArchiveComesBeforeThePlainFile) {
    const Pixels red = solid(1, 1, 0xffff0000), blue = solid(1, 1, 0xff0000ff);
    // Entries bear the bare file name, without the folder: image.DXA stands for the folder "image"
    // beside it. One name is stored in UTF-8 but asked for below in Shift-JIS, so finding it takes
    // a conversion.
    write_file(folder / "image.DXA", make_zip({{"a.png", make_png(1, 1, red)},
                                               {utf8(u8"マモン.btr"), make_bgra(1, 1, red)},
                                               {"a_a.png", make_png(1, 1, solid(1, 1, 0xff000000))}}));
    // The same name in another colour than in the archive: blue on the screen would mean that the
    // plain file was taken. The next file is missing from the archive and must be found in the
    // folder.
    write_file(folder / "image/a.png", make_png(1, 1, blue));
    write_file(folder / "image/only_plain.png", make_png(1, 1, blue));
    struct Case {
        const char* path;
        uint16_t drawn;
    } cases[] = {
        {"image\\only_plain.png", 0x001f}, {"image\\\x83\x7d\x83\x82\x83\x93.btr", 0xf800},  // マモン in Shift-JIS
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        int handle = load(c.path);
        ASSERT_GE(handle, 0) << log_text();
        kit_draw_image(0, 0, handle, 0);
        EXPECT_EQ(at(0, 0), c.drawn);
    }
    // a.png is red from the archive, and its companion (also in the archive) makes it invisible.
    const_cast<uint16_t*>(kit_record_back_buffer())[0] = 0x1234;
    int a = load("image\\a.png");
    ASSERT_GE(a, 0);
    kit_draw_image(0, 0, a, 0);
    // The marker tells three outcomes apart: 0xf800 would mean the archive's picture without its
    // companion, 0x001f the plain file, and 0x1234 untouched means both came from the archive.
    EXPECT_EQ(at(0, 0), 0x1234);
}

TEST_F(PictureTest, ADamagedArchiveIsLoggedAndThePlainFileStillServes) {
    Bytes zip = make_zip({{"a.png", make_png(1, 1, solid(1, 1, 0xffff0000))}});
    // A ZIP ends in a directory record of at least 22 bytes, so losing 10 cuts into it and the
    // archive can't be opened, although the entry's own data is whole.
    zip.resize(zip.size() - 10);
    write_file(folder / "image.DXA", zip);
    write_file(folder / "image/a.png", make_png(1, 1, solid(1, 1, 0xff0000ff)));
    int handle = load("image\\a.png");
    ASSERT_GE(handle, 0);
    kit_draw_image(0, 0, handle, 0);
    EXPECT_EQ(at(0, 0), 0x001f);
    // This name is neither in the archive nor in the folder. The reason logged must be that of the
    // plain file, with the archive's trouble on a line of its own.
    EXPECT_EQ(load("image\\b.png"), -1);
    std::string log = log_text();
    EXPECT_NE(log.find("archive image.DXA: "), std::string::npos) << log;
    EXPECT_NE(log.find("picture image\\b.png: no such file"), std::string::npos) << log;
}

TEST_F(PictureTest, BadFilesFailWithALogLine) {
    const Bytes png = make_png(2, 2, quad);
    Bytes corrupt_png = png;
    // The signature takes 8 bytes, the IHDR chunk 25, and the length and type of IDAT 8, so its
    // data starts at 41. The last 12 bytes are the IEND chunk. Both ends stay intact, so that the
    // failure comes from the data and not from a broken chunk layout.
    for (size_t i = 41; i < corrupt_png.size() - 12; ++i) corrupt_png[i] ^= 0xa5;  // inside IDAT
    Bytes huge_bgra = make_bgra(1, 1, solid(1, 1, 0));
    huge_bgra[4] = huge_bgra[8] = 0;
    // Width and height are little-endian from bytes 4 and 8, and 0x20 in the second byte of each
    // gives 0x2000, or 8192. The file still holds a single pixel, so the expected reason shows
    // that the size limit is tested before the length of the file.
    huge_bgra[5] = huge_bgra[9] = 0x20;  // 8192 x 8192, 256 MiB of pixels
    const Bytes jpeg = jpeg_red_blue();
    struct Case {
        const char* path;  // as the game passes it
        const char* file;  // what lies on disk ("" for nothing)
        Bytes bytes;
        const char* logged;  // the reason in the log
    } cases[] = {
        {"image\\missing.png", "", {}, "no such file"},
        {"image\\cut.png", "image/cut.png", Bytes(png.begin(), png.begin() + 40), "truncated PNG file"},
        {"image\\corrupt.png", "image/corrupt.png", corrupt_png, "corrupt picture data, or too large"},
        {"image\\cut.jpg", "image/cut.jpg", Bytes(jpeg.begin(), jpeg.end() - 30), "JPEG segment exceeds the file"},
        {"image\\huge.btr", "image/huge.btr", huge_bgra, "picture too large"},
        {"image\\empty.png", "image/empty.png", {}, "empty file"},
        {"image\\folder", "image/folder/", {}, "not a file"},
        {"", "", {}, "no path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string file = c.file;
        // A trailing slash in the file column asks for a folder instead of a file, and an empty
        // string leaves nothing on disk.
        if (!file.empty() && file.back() == '/')
            std::filesystem::create_directories(folder / file);
        else if (!file.empty())
            write_file(folder / file, c.bytes);
        EXPECT_EQ(load(c.path), -1);
        // Both ways in must refuse the file. The log is searched for the line, not counted, as
        // either call may have written it.
        EXPECT_EQ(kit_load_and_draw_image(0, 0, c.path, 1), -1);
        std::string line = std::string("picture ") + c.path + ": " + c.logged + "\n";
        EXPECT_NE(log_text().find(line), std::string::npos) << log_text();
    }
    // A null path must fail like an empty one, without a crash. It stands outside the table
    // because the loop builds strings from each path.
    EXPECT_EQ(kit_load_image(nullptr, 0), -1);
    EXPECT_EQ(count_lit(kit_record_back_buffer()), 0);
}

// A FIFO or a device in a picture's or the archive's place is refused at once, never waited on or read;
// a file that cannot be opened says why.
TEST_F(PictureTest, WhatIsNoPlainFileFailsAtOnceWithItsReason) {
    namespace fs = std::filesystem;
    const Bytes png = make_png(1, 1, solid(1, 1, 0xff0000ff));
    // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test rather
    // than fail it. Reading /dev/zero, linked next, would never reach an end.
    ASSERT_EQ(mkfifo((folder / "image/fifo.btr").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", folder / "image/zero.btr");
    // The two links point at each other, each by a name relative to its own folder, so resolving
    // either one ends in the system's error for link loops.
    fs::create_symlink("loop_b.btr", folder / "image/loop_a.btr");
    fs::create_symlink("loop_a.btr", folder / "image/loop_b.btr");
    write_file(folder / "image/locked.btr", png);
    fs::permissions(folder / "image/locked.btr", fs::perms::none);
    // A plain file that one of the paths below uses as a folder, which gives a reason other than
    // that of a missing file.
    write_file(folder / "image/flat", png);
    struct Case {
        const char* path;
        const char* logged;
    } cases[] = {
        {"image\\fifo.btr", "not a file"},
        {"image\\zero.btr", "not a file"},
        {"image\\loop_a.btr", "too many levels of symbolic links"},
        {"image\\flat\\a.btr", "not a directory"},
        {"image\\locked.btr", geteuid() == 0 ? nullptr : "permission denied"},  // nothing is locked to root
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A null reason marks a case that can't fail for this user: root can read the locked file
        // in spite of its permissions.
        if (c.logged == nullptr) continue;
        EXPECT_EQ(load(c.path), -1);
        EXPECT_EQ(kit_load_and_draw_image(0, 0, c.path, 1), -1);
        const std::string line = std::string("picture ") + c.path + ": " + c.logged + "\n";
        EXPECT_NE(log_text().find(line), std::string::npos) << log_text();
    }

    // A companion that is no file is said, one that is simply missing is not; the picture loads either way.
    write_file(folder / "image/with_fifo.png", png);
    ASSERT_EQ(mkfifo((folder / "image/with_fifo_a.png").c_str(), 0644), 0);
    write_file(folder / "image/alone.png", png);
    EXPECT_GE(load("image\\with_fifo.png"), 0);
    EXPECT_GE(load("image\\alone.png"), 0);
    const std::string log = log_text();
    EXPECT_NE(log.find("picture image\\with_fifo.png: alpha companion unreadable (not a file), ignored\n"),
              std::string::npos)
        << log;
    // The name "alone" must not occur in the log at all, so a missing companion leaves no line of
    // any wording.
    EXPECT_EQ(log.find("alone"), std::string::npos) << log;
}

TEST_F(PictureTest, AnArchiveThatIsNoPlainFileIsLoggedOnceAndThePlainFilesServe) {
    namespace fs = std::filesystem;
    const Bytes blue = make_png(1, 1, solid(1, 1, 0xff0000ff));
    struct Case {
        const char* folder;  // of the pictures; the archive beside it
        const char* logged;
    } cases[] = {{"fifo", "not a file"}, {"loop", "too many levels of symbolic links"}, {"dir", "not a file"}};
    ASSERT_EQ(mkfifo((folder / "fifo.DXA").c_str(), 0644), 0);
    // A link to itself, the shortest loop. The three things made here take the place of an archive
    // for three separate folders, so that each gets its own log line.
    fs::create_symlink("loop.DXA", folder / "loop.DXA");
    fs::create_directory(folder / "dir.DXA");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::create_directory(folder / c.folder);
        write_file(folder / c.folder / "a.png", blue);
        write_file(folder / c.folder / "b.png", blue);
        const std::string a = std::string(c.folder) + "\\a.png", b = std::string(c.folder) + "\\b.png";
        const int handle = load(a.c_str());
        ASSERT_GE(handle, 0) << log_text();
        // The second picture of the same folder gives the kit a second occasion to try the
        // archive, without which "logged once" would prove nothing.
        EXPECT_GE(load(b.c_str()), 0);
        kit_draw_image(0, 0, handle, 0);
        EXPECT_EQ(at(0, 0), 0x001f);
        const std::string log = log_text();
        const std::string line = std::string("archive ") + c.folder + ".DXA: " + c.logged + "\n";
        const size_t first = log.find(line);
        EXPECT_NE(first, std::string::npos) << log;
        // Searching from one past the first find shows a repeat. If the line was never found,
        // first + 1 wraps to 0 and the search runs over the whole log, which is harmless.
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
    }
}

TEST_F(PictureTest, ClippedAtEachEdgeOfTheScreen) {
    write_file(folder / "image/w.png", make_png(4, 4, solid(4, 4, 0xffffffff)));
    int handle = load("image\\w.png");
    ASSERT_GE(handle, 0);
    // The lit counts are visible columns times visible rows of the 4x4 picture: at x = -2 two
    // columns and four rows remain, so 8. With INT_MIN and INT_MAX, a plain sum of position and
    // size could overflow, and the draw must still show nothing.
    struct Case {
        int x, y;
        int lit;
        int first_x, first_y;  // a pixel that must be drawn (-1: none)
    } cases[] = {
        {-2, 10, 8, 0, 10},
        {638, 10, 8, 639, 13},
        {10, -3, 4, 13, 0},
        {10, 478, 8, 10, 479},
        {-3, -3, 1, 0, 0},
        {639, 479, 1, 639, 479},
        {-4, 0, 0, -1, -1},
        {640, 0, 0, -1, -1},
        {0, 480, 0, -1, -1},
        {INT_MIN, 0, 0, -1, -1},
        {INT_MAX, INT_MAX, 0, -1, -1},
        {0, INT_MIN, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        kit_clear_draw_target();
        // A draw that lies wholly off the screen still returns 0: being clipped away is no error,
        // unlike a bad handle.
        EXPECT_EQ(kit_draw_image(c.x, c.y, handle, 1), 0);
        EXPECT_EQ(count_lit(kit_record_back_buffer()), c.lit);
        if (c.first_x >= 0) {
            EXPECT_EQ(at(c.first_x, c.first_y), 0xffff);
        }
    }
}

TEST_F(PictureTest, DrawBrightDarkensEachChannelInProportion) {
    write_file(folder / "image/w.png", make_png(2, 1, {0xffffffff, 0x80ffffff}));
    int handle = load("image\\w.png");
    ASSERT_GE(handle, 0);
    // The brightness stays in force for the draws that follow until it is set again. Three
    // different values show that each channel uses its own.
    kit_set_draw_bright(128, 255, 0);
    kit_draw_image(0, 0, handle, 1);
    EXPECT_EQ(at(0, 0) >> 11, 15);  // 31 * 128 / 255
    EXPECT_EQ((at(0, 0) >> 5) & 63, 63);
    EXPECT_EQ(at(0, 0) & 31, 0);
    // Alpha 128 halves the darkened red: about 15.6 of 31 becomes about 8. Brightness and blending
    // must both take effect.
    EXPECT_NEAR(at(1, 0) >> 11, 8, 1);  // half of the darkened red over black
    kit_set_draw_bright(300, -5, 255);  // clamped to 255, 0, 255
    kit_draw_image(0, 1, handle, 1);
    // Full red and blue without green, which is what 255, 0, 255 leaves of white.
    EXPECT_EQ(at(0, 1), 0xf81f);
    kit_set_draw_bright(255, 255, 255);
    kit_draw_image(0, 2, handle, 1);
    EXPECT_EQ(at(0, 2), 0xffff);
}

TEST_F(PictureTest, HandlesAndLoadDrawFree) {
    write_file(folder / "image/w.png", make_png(1, 1, solid(1, 1, 0xffffffff)));
    int first = load("image\\w.png");
    int second = load("image\\w.png");
    ASSERT_GE(first, 0);
    // Loading the same path twice gives two separate handles, so freeing one must leave the other
    // usable, as the later draw with second relies on.
    EXPECT_NE(second, first);
    EXPECT_EQ(kit_free_image(first), 0);
    EXPECT_EQ(kit_free_image(first), -1);
    EXPECT_EQ(kit_draw_image(0, 0, first, 1), -1);
    // Negative handles and one far beyond those in use must be refused before they index anything.
    for (int bad : {-1, -7, 1 << 20}) EXPECT_EQ(kit_draw_image(0, 0, bad, 1), -1);
    EXPECT_EQ(count_lit(kit_record_back_buffer()), 0);

    // Load, draw, free: the slot is free again afterwards, and the draw is recorded with its path.
    kit_record_clear_pending();
    EXPECT_EQ(kit_load_and_draw_image(5, 6, "image\\w.png", 1), 0);
    EXPECT_EQ(at(5, 6), 0xffff);
    // The handle freed earlier comes back, so the load-and-draw in between has not held on to it.
    EXPECT_EQ(load("image\\w.png"), first);
    kit_draw_image(7, 8, second, 1);
    // An assertion that stops the test, since the lines below read both records through pointers.
    // The count covers only the draws made after the pending ones were cleared.
    ASSERT_EQ(kit_record_pending_count(), 2);
    const KitDrawRecord* shown = kit_record_pending_at(0);
    EXPECT_EQ(shown->kind, KitDrawPicture);
    EXPECT_EQ(shown->x, 5);
    EXPECT_EQ(shown->y, 6);
    EXPECT_EQ(shown->transparent, 1);
    EXPECT_STREQ(shown->path, "image\\w.png");
    EXPECT_EQ(kit_record_pending_at(1)->handle, second);
    EXPECT_STREQ(kit_record_pending_at(1)->path, "image\\w.png");
}

// Drawn in every frame, a picture is loaded once; a change to its file or to its "_a" companion shows at
// the next call all the same.
TEST_F(PictureTest, LoadAndDrawSeesEveryChangeOfItsFiles) {
    namespace fs = std::filesystem;
    const fs::path file = folder / "image/s.png";
    const fs::path companion = folder / "image/s_a.png";
    // Rewritten files keep their size; a later time of change tells them apart.
    auto rewrite = [](const fs::path& path, const Bytes& bytes) {
        // The old time is read before writing, since the write replaces it. Adding a second to it
        // guarantees a later time even if both writes fall into one tick of the file system's
        // clock.
        const bool existed = fs::exists(path);
        const auto before = existed ? fs::last_write_time(path) : fs::file_time_type{};
        write_file(path, bytes);
        if (existed) fs::last_write_time(path, before + std::chrono::seconds(1));
    };
    // The steps build on each other and must run in this order: the white companion restores the
    // green written two steps earlier. As 0 means "leave alone", a picture or companion of
    // 0x00000000 can't be asked for here.
    struct Step {
        const char* change;
        uint32_t picture;  // written to the file, 0: left as it is
        uint32_t alpha;    // written to the companion, 0: left as it is
        bool remove_file;
        int result;
        uint16_t shown;  // at (0, 0)
    } steps[] = {
        {"first load", 0xffff0000, 0, false, 0, rgb565(255, 0, 0)},
        {"unchanged", 0, 0, false, 0, rgb565(255, 0, 0)},
        {"rewritten", 0xff00ff00, 0, false, 0, rgb565(0, 255, 0)},
        {"companion added, black", 0, 0xff000000, false, 0, 0},
        {"companion rewritten, white", 0, 0xffffffff, false, 0, rgb565(0, 255, 0)},
        {"file removed", 0, 0, true, -1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        if (step.picture != 0) rewrite(file, make_png(2, 2, solid(2, 2, step.picture)));
        if (step.alpha != 0) rewrite(companion, make_png(2, 2, solid(2, 2, step.alpha)));
        if (step.remove_file) fs::remove(file);
        // Without this, the pixels of the previous step could pass for a fresh draw. It also makes
        // the black companion show as 0, with nothing drawn over a cleared screen.
        kit_clear_draw_target();
        EXPECT_EQ(kit_load_and_draw_image(0, 0, "image\\s.png", 0), step.result);
        EXPECT_EQ(at(0, 0), step.shown);
        EXPECT_EQ(at(1, 1), step.shown);
    }
    // The picture kept takes no handle.
    write_file(file, make_png(1, 1, solid(1, 1, 0xffffffff)));
    EXPECT_EQ(kit_load_and_draw_image(0, 0, "image\\s.png", 1), 0);
    // Handle 0 is still free after all these calls, so the picture kept between them occupies
    // none.
    EXPECT_EQ(load("image\\s.png"), 0);
}

// Drawn in every frame, a picture refused for what its file holds is refused again, and logged once,
// without being read while the file stays as it is; once it changes, the next call tries it again.
TEST_F(PictureTest, ARefusedPictureIsTriedAgainOnceItsFileChanges) {
    namespace fs = std::filesystem;
    const fs::path file = folder / "image/r.btr";
    const Bytes good = make_bgra(2, 2, quad);
    Bytes bad = good;
    // Width 3 by height 2 needs 24 bytes of pixels, while those of a 2x2 picture are 16. Only a
    // byte changes, so good and bad have the same length, on which the later steps depend.
    bad[4] = 3;  // three pixels wide: more pixels than the file holds
    write_file(file, bad);
    const auto refused_at = fs::last_write_time(file);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(kit_load_and_draw_image(0, 0, "image\\r.btr", 1), -1);
    const std::string line = "picture image\\r.btr: BGRA sizes exceed the file\n";
    const std::string log = log_text();
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // The first and the last find are the same place, so three refused calls wrote one line.
    EXPECT_EQ(log.find(line), log.rfind(line)) << log;

    // The same size and time of change: to the kit, the same file, so it is not read again.
    write_file(file, good);
    fs::last_write_time(file, refused_at);
    EXPECT_EQ(kit_load_and_draw_image(0, 0, "image\\r.btr", 1), -1);
    EXPECT_EQ(at(0, 0), 0);
    // The content has been good since the last write. Moving the time alone is what makes the kit
    // read it again.
    fs::last_write_time(file, refused_at + std::chrono::seconds(1));
    EXPECT_EQ(kit_load_and_draw_image(0, 0, "image\\r.btr", 1), 0);
    EXPECT_EQ(at(0, 0), quad565[0]);
}

// A picture refused for want of a free handle is no fault of its file: it is tried again at the next call.
TEST_F(PictureTest, ARefusalForWantOfAHandleIsNotKept) {
    write_file(folder / "image/one.btr", make_bgra(1, 1, solid(1, 1, 0xffffffff)));
    write_file(folder / "image/r.btr", make_bgra(2, 2, quad));
    std::vector<int> handles;
    // Loads the same small picture until no handle is left, whatever the limit is. The failing
    // load that ends the loop is expected.
    for (int handle = load("image\\one.btr"); handle >= 0; handle = load("image\\one.btr")) handles.push_back(handle);
    ASSERT_FALSE(handles.empty());
    EXPECT_EQ(kit_load_and_draw_image(0, 0, "image\\r.btr", 1), -1);
    EXPECT_NE(log_text().find("picture image\\r.btr: too many pictures loaded"), std::string::npos) << log_text();
    // One handle is freed and r.btr stays untouched. Had the refusal been remembered against the
    // file, the next call would fail again.
    kit_free_image(handles.back());
    EXPECT_EQ(kit_load_and_draw_image(0, 0, "image\\r.btr", 1), 0);
    EXPECT_EQ(at(0, 0), quad565[0]);
}

}  // namespace

namespace {

TEST_F(PictureTest, AWholeScreenPictureShiftedOrCutStillLandsRowForRow) {
    Pixels rows(640 * 480);
    // Red follows the row and green the column, so a misplaced pixel tends to show as a wrong
    // colour. Red is at least 5, so no pixel is pure black and skipped under flag 1. Pixel (320,
    // 240) has red 245 and green 121, which is 0xf3c0 on the screen.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            rows[size_t(y) * 640 + x] = 0xff000000u | uint32_t(y % 250 + 5) << 16 | 0x0100u * (x % 200 + 1);
    write_file(folder / "image/screen.btr", make_bgra(640, 480, rows));
    int handle = load("image\\screen.btr");
    ASSERT_GE(handle, 0);
    auto expected = [&](int px, int py) {
        uint32_t c = rows[size_t(py) * 640 + px];
        return rgb565((c >> 16) & 255, (c >> 8) & 255, c & 255);
    };
    // The first three positions keep the columns in place and cut at most whole rows. The last two
    // shift the columns as well, so each row is cut at one side.
    struct Case {
        int x, y;
    } cases[] = {{0, 0}, {0, -5}, {0, 470}, {1, 0}, {-3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        kit_clear_draw_target();
        kit_draw_image(c.x, c.y, handle, 1);
        for (int sy : {0, 9, 240, 479}) {
            for (int sx : {0, 2, 320, 639}) {
                // From screen to picture: with the picture at (-3, 7), screen pixel (0, 9) shows
                // picture pixel (3, 2). Outside the picture the cleared screen must still be 0.
                int px = sx - c.x, py = sy - c.y;
                uint16_t want = px >= 0 && px < 640 && py >= 0 && py < 480 ? expected(px, py) : 0;
                EXPECT_EQ(at(sx, sy), want) << sx << ", " << sy;
            }
        }
    }
}

}  // namespace

namespace {

// A picture of runs of every kind of pixel: transparent, pure black, near-black, colours, and with
// blend, half-transparent colours and black.
Pixels mixed_picture(int w, int h, bool blend, uint32_t seed) {
    Pixels pixels(size_t(w) * h);
    // The order matters: the two half-transparent kinds come last, so that a count of 5 leaves
    // them out. 0xff010000 rounds to 0 on the screen but is not pure black, so flag 1 must still
    // draw it.
    const uint32_t kinds[] = {0x00ff00ff, 0xff000000, 0xff010000, 0xffc08040, 0xff2050f0, 0x80e0e0e0, 0x60000000};
    const int kind_count = blend ? 7 : 5;
    size_t i = 0;
    while (i < pixels.size()) {
        // A fixed generator in wrapping unsigned arithmetic, so a seed gives the same picture on
        // each run. Seed 3 becomes 3310558080, which picks kind 0 and a run of 2.
        seed = seed * 1103515245u + 12345u;
        const uint32_t pixel = kinds[(seed >> 16) % kind_count];
        // Runs are 1 to 9 pixels long and may go on into the next row. The second condition cuts
        // the last one at the end of the picture.
        for (size_t run = 1 + (seed >> 8) % 9; run > 0 && i < pixels.size(); --run) pixels[i++] = pixel;
    }
    return pixels;
}

// Every way of drawing a picture lands the same pixels: a picture kept for both flags or built for one,
// whole or cut by any edge, at full or lowered draw bright.
TEST_F(PictureTest, EveryWayOfDrawingAPictureLandsTheSamePixels) {
    const int w = 37, h = 23;
    const uint16_t grey = rgb565(0x40, 0x40, 0x40);
    uint16_t* screen = const_cast<uint16_t*>(kit_record_back_buffer());
    auto fill_grey = [&] {
        // The buffer is asked for again at each fill, so the fill doesn't rely on the address
        // staying the same between draws.
        screen = const_cast<uint16_t*>(kit_record_back_buffer());
        for (int i = 0; i < KitScreenWidth * KitScreenHeight; ++i) screen[i] = grey;
    };
    // Beside cuts at the edges there are exact fits: 603 + 37 is 640 and 457 + 23 is 480. At (-36,
    // -22) only the picture's last pixel remains, in the screen's corner.
    struct Position {
        int x, y;
    } positions[] = {{0, 0}, {-5, 3}, {620, 470}, {10, -7}, {-36, -22}, {603, 100}, {300, 457}};
    for (bool blend : {false, true}) {
        write_file(folder / "image/m.png", make_png(w, h, mixed_picture(w, h, blend, blend ? 7u : 3u)));
        const int handle = load("image\\m.png");
        ASSERT_GE(handle, 0);
        for (int flag : {0, 1}) {
            for (int bright : {255, 160}) {
                kit_set_draw_bright(255, bright, 255);
                // The picture whole at (100, 100), as every other draw must show it.
                fill_grey();
                kit_draw_image(100, 100, handle, flag);
                // Copied out before the next fill wipes the screen. The grey of skipped pixels is
                // copied too, so the comparison covers what must not be drawn, and blends match
                // because each draw starts on the same grey.
                std::vector<uint16_t> whole(size_t(w) * h);
                int drawn = 0;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        whole[size_t(y) * w + x] = at(100 + x, 100 + y);
                        drawn += at(100 + x, 100 + y) != grey;
                    }
                }
                // Guards against an empty comparison: if nothing were drawn, all the ways would
                // agree. At least 213 of the 851 pixels must differ from the background.
                EXPECT_GT(drawn, w * h / 4);
                for (const Position& p : positions) {
                    for (bool kept : {true, false}) {
                        SCOPED_TRACE(testing::Message()
                                     << "blend " << blend << ", flag " << flag << ", bright " << bright << " at " << p.x
                                     << ", " << p.y << (kept ? ", kept" : ", loaded and drawn"));
                        fill_grey();
                        if (kept) {
                            kit_draw_image(p.x, p.y, handle, flag);
                        } else {
                            kit_load_and_draw_image(p.x, p.y, "image\\m.png", flag);
                        }
                        // Mismatches over the whole screen are summed into one check, which also
                        // catches pixels drawn outside the picture and spares a report for each
                        // pixel.
                        int wrong = 0;
                        for (int y = 0; y < KitScreenHeight; ++y) {
                            for (int x = 0; x < KitScreenWidth; ++x) {
                                const int px = x - p.x, py = y - p.y;
                                const bool inside = px >= 0 && px < w && py >= 0 && py < h;
                                wrong += at(x, y) != (inside ? whole[size_t(py) * w + px] : grey);
                            }
                        }
                        EXPECT_EQ(wrong, 0);
                    }
                }
            }
        }
        // Full brightness is set again before the next picture, so that no lowered value carries
        // over from the inner loop.
        kit_set_draw_bright(255, 255, 255);
        kit_free_image(handle);
    }
}

}  // namespace
