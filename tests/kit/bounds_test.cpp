// Pictures that would take more memory than a game has, alone or together: each is a failed load with its
// line in the log, and the game plays on with what it holds.
#include <string>
#include <vector>

#include "files.h"
#include "gorvane_pictures.h"
#include "hostile_pictures.h"
#include "kit.h"
#include "kit_fixture.h"
#include "kit_internal.h"
#include "kit_record.h"
#include "pictures.h"
#include "text.h"

namespace {

using BoundsTest = StartedKitTest;

const std::string too_many_runs = "too many runs of pixels: more than the 32 MiB a picture may hold";
const std::string no_room = "no room left in the 128 MiB all pictures may hold";
const uint32_t white = 0xffffffff, half_white = 0x80ffffff, grey = 0xff808080;

bool logged(const std::string& log, const std::string& line) { return log.find(line + "\n") != std::string::npos; }

TEST_F(BoundsTest, APictureOfARunForEveryPixelIsRefusedAndTheGamePlaysOn) {
    // 2896 x 2896 is within the size a picture may have; a run for each of its pixels is not.
    write_file(folder / "image/runs.png", make_png_two_tone(2896, 2896, half_white, white));
    // The same runs made by the alpha companion of a plain picture.
    write_file(folder / "image/plain.png", make_png_two_tone(2896, 2896, white, white));
    write_file(folder / "image/plain_a.png", make_png_two_tone(2896, 2896, grey, white));
    write_file(folder / "image/small.png", make_png(2, 1, solid(2, 1, 0xffff0000)));
    for (const char* path : {"image\\runs.png", "image\\plain.png"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(load(path), -1);
        EXPECT_EQ(kit_load_and_draw_image(0, 0, path, 1), -1);
        EXPECT_TRUE(logged(log_text(), std::string("picture ") + path + ": " + too_many_runs)) << log_text();
        EXPECT_EQ(kit_picture_budget_left(), KitMaxHeldPictureBytes);  // what was taken is given back
    }
    const int small = load("image\\small.png");
    ASSERT_GE(small, 0);
    kit_draw_image(0, 0, small, 1);
    EXPECT_EQ(at(1, 0), 0xf800);
}

TEST_F(BoundsTest, AllPicturesHeldTogetherStayWithinTheBudget) {
    // 8 million opaque pixels, about 16 MiB held each: copies load until the room is gone, and not one more.
    write_file(folder / "image/big.png", make_png_two_tone(4096, 2048, white, white));
    const size_t room = kit_picture_budget_left();
    std::vector<int> held{load("image\\big.png")};
    ASSERT_GE(held[0], 0) << log_text();
    const size_t each = room - kit_picture_budget_left();
    ASSERT_GE(each, size_t{4096} * 2048 * 2);
    while (held.size() < 64) {
        const int handle = load("image\\big.png");
        if (handle < 0) break;
        held.push_back(handle);
    }
    EXPECT_EQ(held.size(), room / each);
    EXPECT_TRUE(logged(log_text(), "picture image\\big.png: " + no_room)) << log_text();
    // Freed, a picture gives its room to the next, here one drawn in every frame.
    EXPECT_EQ(kit_free_image(held.back()), 0);
    EXPECT_EQ(kit_load_and_draw_image(0, 0, "image\\big.png", 1), 0);
    EXPECT_EQ(at(639, 479), 0xffff);
    kit_shutdown();
    EXPECT_EQ(kit_picture_budget_left(), KitMaxHeldPictureBytes);
}

TEST_F(BoundsTest, ACompanionLargerThanItsPictureIsNeverDecoded) {
    write_file(folder / "image/p.png", make_png(2, 2, solid(2, 2, white)));
    write_file(folder / "image/p_a.png", make_png_two_tone(8192, 8192, grey, white));
    const int handle = load("image\\p.png");
    ASSERT_GE(handle, 0);
    kit_draw_image(0, 0, handle, 1);
    EXPECT_EQ(at(1, 1), 0xffff);
    EXPECT_TRUE(logged(log_text(), "picture image\\p.png: alpha companion ignored: width or height too large"))
        << log_text();
}

// Every picture Gorvane loads hostile at once, the archive included: each load fails on a bound, before the
// memory or the time it asks for is spent, but for the plain pictures that fit; a small picture still loads
// afterwards.
TEST_F(BoundsTest, EveryPictureOfGorvaneHostileAtOnce) {
    const std::vector<Hostile> kinds = write_hostile_gorvane_folder(folder);
    const std::vector<std::string>& names = gorvane_picture_names();
    ASSERT_EQ(kinds.size(), names.size());
    int plain_held = 0;
    size_t plain_bytes = 0;  // what one plain picture holds, once one is held
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string path = utf8_to_sjis("image\\" + names[i]);
        const bool every_frame = i >= 22;  // the shop's and the church's, loaded, drawn and freed
        const size_t room = kit_picture_budget_left();
        const int result = every_frame ? kit_load_and_draw_image(0, 0, path.c_str(), 1) : load(path.c_str());
        const std::string picture = "picture image\\" + names[i] + ": ";
        const std::string log = log_text();
        switch (kinds[i]) {
            case Hostile::ArchiveBomb:
                EXPECT_EQ(result, -1);
                EXPECT_TRUE(logged(log, "archive image.DXA, entry " + names[i] + ": archive entry too large")) << log;
                break;
            case Hostile::HugeRuns:
                EXPECT_EQ(result, -1);
                EXPECT_TRUE(logged(log, picture + "picture too large")) << log;
                break;
            case Hostile::ManyRuns:
            case Hostile::RunsByCompanion:
                // Whichever bound its count of runs passes first, once the plain pictures hold their room.
                EXPECT_EQ(result, -1);
                EXPECT_TRUE(logged(log, picture + too_many_runs) || logged(log, picture + no_room)) << log;
                break;
            case Hostile::Scans:
                EXPECT_EQ(result, -1);
                EXPECT_TRUE(logged(log, picture + "JPEG file of more scans than any encoder writes")) << log;
                break;
            case Hostile::Plain:
                // Held while there is room for it.
                EXPECT_EQ(result >= 0, plain_bytes == 0 || room >= plain_bytes) << log;
                if (result >= 0) {
                    if (plain_bytes == 0) plain_bytes = room - kit_picture_budget_left();
                    ++plain_held;
                } else {
                    EXPECT_TRUE(logged(log, picture + no_room)) << log;
                }
                break;
        }
    }
    EXPECT_GE(plain_held, 1);
    write_file(folder / "image/small.png", make_png(1, 1, solid(1, 1, white)));
    EXPECT_GE(load("image\\small.png"), 0);
}

}  // namespace
