// Every picture the build lays out: present, in the format its game reads, sized for the places the
// games draw it, and light or transparent where the games draw over it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files.h"

namespace {

const std::string gorvane_dir = GORVANE_IMAGE_DIR;
const std::string tilvex_dir = TILVEX_IMAGE_DIR;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

int luma(Rgb p) { return (p.r * 299 + p.g * 587 + p.b * 114) / 1000; }

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

// A decoded picture, as plain pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture load(const std::string& path) {
    Picture picture;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return picture;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) picture.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
    }
    SDL_FreeSurface(rgba);
    return picture;
}

// Size from a PNG file's header; {0, 0} when the file is not an opaque 8-bit RGB PNG. The battle game's
// only transparency is black, so its pictures carry no alpha of their own.
std::pair<int, int> png_size(const std::vector<uint8_t>& bytes) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 33 || !std::equal(signature, signature + 8, bytes.begin())) return {0, 0};
    if (std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") return {0, 0};
    const int bit_depth = bytes[24], colour_type = bytes[25];
    if (bit_depth != 8 || colour_type != 2) return {0, 0};
    return {int(be32(bytes, 16)), int(be32(bytes, 20))};
}

// Size of a plain 24-bit bottom-up BI_RGB bitmap; {0, 0} for anything else.
std::pair<int, int> plain_bmp_size(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return {0, 0};
    const int32_t width = int32_t(le32(bytes, 18));
    const int32_t height = int32_t(le32(bytes, 22));
    const bool plain = le32(bytes, 14) == 40 && le16(bytes, 26) == 1 && le16(bytes, 28) == 24 && le32(bytes, 30) == 0 &&
                       width > 0 && height > 0;
    if (!plain) return {0, 0};
    const uint32_t row = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t offset = le32(bytes, 10);
    if (le32(bytes, 2) != bytes.size() || offset < 54 || offset + row * uint32_t(height) > bytes.size()) return {0, 0};
    return {width, height};
}

enum class Size { Exact, AtMost };

struct Expected {
    std::string file;
    int width, height;
    Size size;
};

const Expected gorvane_pictures[] = {
    {"opening.btr", 640, 480, Size::Exact},
    {"HOW_TO_PLAY.btr", 640, 480, Size::Exact},
    {"HOW_TO_PLAY_2.btr", 640, 480, Size::Exact},
    {"interval_b.btr", 640, 480, Size::Exact},
    {"kyoukai.btr", 640, 480, Size::Exact},
    {"kyoukai_b.btr", 640, 480, Size::Exact},
    {"battle_back.btr", 640, 480, Size::Exact},
    {"CLIAR.btr", 640, 480, Size::Exact},
    {"GAMEOVER.btr", 640, 480, Size::Exact},
    {"コマンド＿基本.btr", 168, 152, Size::AtMost},
    {"コマンド＿魔法１.btr", 168, 152, Size::AtMost},
    {"コマンド＿魔法２.btr", 168, 152, Size::AtMost},
    {"毒.btr", 90, 22, Size::AtMost},
    {"麻痺.btr", 90, 22, Size::AtMost},
    {"眠り.btr", 90, 22, Size::AtMost},
    {"yazirushi.btr", 16, 16, Size::AtMost},
    {"yazirushi_ue.btr", 32, 32, Size::AtMost},
    {"マモン.btr", 340, 200, Size::AtMost},
    {"ベルフェゴール.btr", 340, 200, Size::AtMost},
    {"アスモデウス.btr", 340, 200, Size::AtMost},
    {"アスタロト.btr", 340, 200, Size::AtMost},
    {"ベルゼブル.btr", 340, 200, Size::AtMost},
    {"リヴァイアサン.btr", 340, 200, Size::AtMost},
    {"サタン.btr", 340, 200, Size::AtMost},
};

const Expected tilvex_pictures[] = {
    {"title.bmp", 720, 480, Size::Exact},         {"explanation.bmp", 720, 480, Size::Exact},
    {"explanationVS.bmp", 720, 480, Size::Exact}, {"background_.bmp", 720, 480, Size::Exact},
    {"cursor.bmp", 144, 40, Size::Exact},         {"Block_Blue.bmp", 32, 32, Size::Exact},
    {"Block_Green.bmp", 32, 32, Size::Exact},     {"Block_Grey.bmp", 32, 32, Size::Exact},
    {"Block_Purple.bmp", 32, 32, Size::Exact},    {"Block_Red.bmp", 32, 32, Size::Exact},
    {"Block_Yellow.bmp", 32, 32, Size::Exact},    {"frame_.bmp", 720, 49, Size::Exact},
    {"GameOver.bmp", 128, 64, Size::Exact},       {"Wexlin.bmp", 128, 48, Size::Exact},
    {"number.bmp", 198, 30, Size::Exact},         {"block_GO.bmp", 32, 32, Size::Exact},
};

void expect_size(const Expected& e, std::pair<int, int> size) {
    if (e.size == Size::Exact) {
        EXPECT_EQ(size, std::make_pair(e.width, e.height)) << e.file;
    } else {
        EXPECT_GT(size.first, 0) << e.file;
        EXPECT_LE(size.first, e.width) << e.file;
        EXPECT_LE(size.second, e.height) << e.file;
    }
}

TEST(BattlePictures, EveryPictureIsAPngOfTheSizeItsPlaceNeeds) {
    for (const Expected& e : gorvane_pictures) expect_size(e, png_size(read_file(gorvane_dir + "/" + e.file)));
    EXPECT_EQ(plain_bmp_size(read_file(gorvane_dir + "/bukiya.bmp")), std::make_pair(640, 480));
}

TEST(PuzzlePictures, EveryPictureIsAPlain24BitBitmapOfItsSize) {
    for (const Expected& e : tilvex_pictures) expect_size(e, plain_bmp_size(read_file(tilvex_dir + "/" + e.file)));
}

TEST(PictureFormat, BitmapsHoldTheRenderedPixelsRightWayUp) {
    // Row order and row padding: each bitmap decodes to exactly the picture rendered from its source
    // (these are opaque). The 198-wide strip has padded rows (198 x 3 = 594, padded to 596); 720 has none.
    const std::pair<const char*, const char*> pairs[] = {
        {"tilvex_number.png", "number.bmp"},
        {"tilvex_block_red.png", "Block_Red.bmp"},
        {"tilvex_background.png", "background_.bmp"},
    };
    for (const auto& [png, bmp] : pairs) {
        const Picture rendered = load(std::string(ART_RENDER_DIR) + "/" + png);
        const Picture converted = load(tilvex_dir + "/" + bmp);
        ASSERT_GT(rendered.width, 0) << png;
        EXPECT_EQ(converted.width, rendered.width) << bmp;
        EXPECT_EQ(converted.height, rendered.height) << bmp;
        EXPECT_TRUE(converted.pixels == rendered.pixels) << bmp;
    }
}

// Pixels in [x0, x1) x [y0, y1).
template <typename F>
void for_each_in(int x0, int y0, int x1, int y1, F f) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) f(x, y);
}

int darkest_in(const Picture& p, int x0, int y0, int x1, int y1) {
    int darkest = 255;
    for_each_in(x0, y0, x1, y1, [&](int x, int y) { darkest = std::min(darkest, luma(p.at(x, y))); });
    return darkest;
}

// The battle game prints every text in black: the ground under each printed text must be light.
TEST(BattlePictures, BackgroundIsLightWhereTheGamePrints) {
    const Picture back = load(gorvane_dir + "/battle_back.btr");
    ASSERT_EQ(back.width, 640);
    struct Area {
        const char* what;
        int x0, y0, x1, y1;
    };
    const Area printed[] = {
        {"message line 1", 25, 350, 460, 366}, {"message line 2", 25, 375, 460, 391},
        {"message line 3", 25, 400, 460, 416}, {"enemy name", 60, 50, 240, 66},
        {"enemy HP", 90, 70, 250, 86},         {"hero label", 430, 205, 462, 221},
        {"hero HP", 475, 225, 630, 241},       {"hero MP", 475, 250, 630, 266},
        {"special gauge", 475, 275, 630, 291},
    };
    for (const Area& a : printed) EXPECT_GE(darkest_in(back, a.x0, a.y0, a.x1, a.y1), 160) << a.what;
}

// A menu entry: its arrow place (the arrow's top-left corner) and, just right of the arrow, its label.
struct ArrowPlace {
    int x, y;
};

void expect_entries(const std::string& file, int picture_x, int picture_y, std::vector<ArrowPlace> places) {
    const Picture p = load(gorvane_dir + "/" + file);
    ASSERT_GT(p.width, 0) << file;
    for (const ArrowPlace& place : places) {
        const int x = place.x - picture_x;
        const int y = place.y - picture_y;
        ASSERT_LE(x + 60, p.width) << file;
        // The arrow lies on a light ground, not over a label...
        EXPECT_GE(darkest_in(p, x, y, x + 14, y + 14), 150) << file << " arrow at " << place.x << "," << place.y;
        // ...and a label in dark ink starts right beside it, at the arrow's height.
        EXPECT_LT(darkest_in(p, x + 15, y, x + 40, y + 14), 100) << file << " label at " << place.x << "," << place.y;
    }
}

TEST(BattlePictures, MenuLabelsStartRightOfEveryArrowPlace) {
    expect_entries("コマンド＿基本.btr", 472, 328, {{477, 346}, {540, 346}, {477, 381}, {540, 381}, {477, 423}});
    expect_entries("コマンド＿魔法１.btr", 472, 328, {{477, 338}, {477, 360}, {477, 383}, {477, 410}, {512, 430}});
    expect_entries("コマンド＿魔法２.btr", 472, 328, {{512, 338}, {477, 377}, {477, 400}, {477, 428}});
    expect_entries("opening.btr", 0, 0, {{187, 266}, {141, 351}});
}

TEST(BattlePictures, PicturesDrawnOverOthersStandOnTransparentBlack) {
    const Rgb black{0, 0, 0};
    for (const char* file :
         {"マモン.btr", "ベルフェゴール.btr", "アスモデウス.btr", "アスタロト.btr", "ベルゼブル.btr",
          "リヴァイアサン.btr", "サタン.btr", "yazirushi.btr", "yazirushi_ue.btr", "毒.btr", "麻痺.btr", "眠り.btr"}) {
        const Picture p = load(gorvane_dir + "/" + file);
        ASSERT_GT(p.width, 0) << file;
        EXPECT_EQ(p.at(0, 0), black) << file;
        EXPECT_EQ(p.at(p.width - 1, 0), black) << file;
        int drawn = 0;
        for (const Rgb& px : p.pixels) drawn += px == black ? 0 : 1;
        // Something is there, and it does not fill its whole box.
        EXPECT_GT(drawn, int(p.pixels.size()) / 5) << file;
        EXPECT_LT(drawn, int(p.pixels.size())) << file;
    }
}

// Two-pass copies give (destination OR right half) AND left half: where the picture is, both halves hold
// its colour; elsewhere the left half is white and the right half black, so the destination stays.
void expect_two_halves(const char* file, int half_width, int height) {
    const Picture p = load(tilvex_dir + "/" + file);
    ASSERT_EQ(p.width, 2 * half_width) << file;
    ASSERT_EQ(p.height, height) << file;
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    int shown = 0, clear = 0, mismatched = 0;
    for_each_in(0, 0, half_width, height, [&](int x, int y) {
        const Rgb left = p.at(x, y), right = p.at(x + half_width, y);
        if (left == white && right == black) {
            ++clear;
        } else if (left == right) {
            ++shown;
        } else {
            ++mismatched;
        }
    });
    EXPECT_EQ(mismatched, 0) << file << ": pixels whose halves disagree";
    EXPECT_GT(shown, 0) << file;
    EXPECT_GT(clear, 0) << file;
}

TEST(PuzzlePictures, TwoPassPicturesHoldThePictureOnWhiteAndOnBlack) {
    expect_two_halves("cursor.bmp", 72, 40);
    expect_two_halves("Wexlin.bmp", 64, 48);
}

TEST(PuzzlePictures, CursorFramesTwoCellsAndLeavesThemVisible) {
    const Picture p = load(tilvex_dir + "/cursor.bmp");
    ASSERT_EQ(p.width, 144);
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    auto shows = [&](int x, int y) { return !(p.at(x, y) == white && p.at(x + 72, y) == black); };
    // The frame runs round the 4-pixel margin on every side...
    for (int x = 0; x < 72; ++x) EXPECT_TRUE(shows(x, 1) && shows(x, 38)) << "x " << x;
    for (int y = 0; y < 40; ++y) EXPECT_TRUE(shows(1, y) && shows(70, y)) << "y " << y;
    // ...and the middle of both cells (columns from x 4 and 36, rows from y 4) stays the board's.
    int covered = 0;
    for_each_in(12, 12, 28, 28, [&](int x, int y) { covered += shows(x, y) + shows(x + 32, y); });
    EXPECT_EQ(covered, 0);
}

TEST(PuzzlePictures, DigitStripHoldsTenDistinctDigitsOnTheClockGround) {
    const Picture strip = load(tilvex_dir + "/number.bmp");
    const Picture back = load(tilvex_dir + "/background_.bmp");
    ASSERT_EQ(strip.width, 198);
    ASSERT_EQ(back.width, 720);
    // Slot i holds digit i + 1 (0 last); each is copied whole, ground and all, to the clock and to the
    // countdown's place, so its ground must be the background's there.
    const Rgb ground = strip.at(0, 0);
    EXPECT_EQ(back.at(318, 224), ground);
    EXPECT_EQ(back.at(403, 253), ground);
    EXPECT_EQ(back.at(350, 180), ground);
    EXPECT_EQ(back.at(367, 209), ground);
    std::vector<std::vector<Rgb>> slots;
    for (int slot = 0; slot < 10; ++slot) {
        std::vector<Rgb> pixels;
        int ink = 0;
        for_each_in(20 * slot, 0, 20 * slot + 18, 30, [&](int x, int y) {
            pixels.push_back(strip.at(x, y));
            ink += luma(strip.at(x, y)) < luma(ground) - 100 ? 1 : 0;
        });
        EXPECT_GT(ink, 40) << "slot " << slot;
        for (const auto& other : slots) EXPECT_NE(pixels, other) << "slot " << slot;
        slots.push_back(pixels);
    }
    // The separator between minutes and seconds is the background's own, in the gap x 355 to 366.
    EXPECT_LT(darkest_in(back, 355, 224, 366, 254), luma(ground) - 100);
}

TEST(PuzzlePictures, GameOverIsPureBlackAndWhiteForItsAndCopy) {
    const Picture p = load(tilvex_dir + "/GameOver.bmp");
    ASSERT_EQ(p.width, 128);
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    int whites = 0, blacks = 0;
    for (const Rgb& px : p.pixels) {
        whites += px == white;
        blacks += px == black;
    }
    EXPECT_EQ(whites + blacks, int(p.pixels.size()));
    EXPECT_GT(whites, 0);
    EXPECT_GT(blacks, 0);
}

TEST(PuzzlePictures, BlocksAreTellableApart) {
    const char* files[] = {"Block_Grey.bmp", "Block_Blue.bmp",   "Block_Green.bmp", "Block_Purple.bmp",
                           "Block_Red.bmp",  "Block_Yellow.bmp", "block_GO.bmp"};
    std::vector<Picture> blocks;
    for (const char* f : files) blocks.push_back(load(tilvex_dir + "/" + f));
    // By shape as well as colour: the blocks' light symbols, as masks, differ pairwise.
    std::vector<std::vector<bool>> masks;
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(blocks[i].width, 32) << files[i];
        std::vector<bool> mask;
        for (const Rgb& px : blocks[i].pixels) mask.push_back(luma(px) > 235);
        for (size_t j = 0; j < masks.size(); ++j) {
            int differ = 0;
            for (size_t k = 0; k < mask.size(); ++k) differ += mask[k] != masks[j][k];
            EXPECT_GT(differ, 30) << files[i] << " and " << files[j];
        }
        masks.push_back(mask);
    }
}

}  // namespace
