// hostile_folder FOLDER: fills FOLDER/image and FOLDER/image.DXA with a hostile file for every picture
// Gorvane loads: pictures that unpack to millions of pixels or runs, a JPEG of a thousand scans, alpha
// companions that cut a picture into runs, and archive entries that inflate to 64 MiB of zeros. Every
// file is kilobytes; the archive holds twelve of the names, so that those plain files are never read.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_files.h"

namespace {

const char8_t* const picture_names[] = {
    u8"opening.btr",
    u8"HOW_TO_PLAY.btr",
    u8"HOW_TO_PLAY_2.btr",
    u8"battle_back.btr",
    u8"コマンド＿基本.btr",
    u8"コマンド＿魔法１.btr",
    u8"コマンド＿魔法２.btr",
    u8"CLIAR.btr",
    u8"GAMEOVER.btr",
    u8"毒.btr",
    u8"麻痺.btr",
    u8"眠り.btr",
    u8"interval_b.btr",
    u8"マモン.btr",
    u8"ベルフェゴール.btr",
    u8"アスモデウス.btr",
    u8"アスタロト.btr",
    u8"ベルゼブル.btr",
    u8"リヴァイアサン.btr",
    u8"サタン.btr",
    u8"yazirushi.btr",
    u8"yazirushi_ue.btr",
    u8"bukiya.bmp",
    u8"kyoukai.btr",
    u8"kyoukai_b.btr",
};
constexpr int ArchivedNames = 12;

std::string name_of(const char8_t* name) { return reinterpret_cast<const char*>(name); }

// "a.btr" -> "a_a.btr"
std::string companion_of(const std::string& name) {
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_a" + name.substr(dot);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hostile_folder FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    fs::create_directories(folder / "image");

    // 8192 x 8192, every other pixel clear; 2896 x 2896 (just over 8 million pixels) likewise; a JPEG of a
    // thousand scans; a plain white picture whose companion clears every other pixel.
    const Bytes huge_runs = make_png_two_tone(8192, 8192, true);
    const Bytes many_runs = make_png_two_tone(2896, 2896, true);
    const Bytes plain = make_png_two_tone(2896, 2896, false);
    const Bytes scans = make_progressive_jpeg(2048, 2048, 1000);

    std::vector<RawZipEntry> archived;
    const RawZipEntry zeros = deflated_zeros("", size_t{64} << 20);
    int kind = 0;
    for (const char8_t* name8 : picture_names) {
        const std::string name = name_of(name8);
        if (static_cast<int>(archived.size()) < ArchivedNames) {
            RawZipEntry bomb = zeros;
            bomb.name = name;
            archived.push_back(bomb);
            continue;
        }
        switch (kind++ % 4) {
            case 0:
                write_file(folder / "image" / name, huge_runs);
                break;
            case 1:
                write_file(folder / "image" / name, many_runs);
                break;
            case 2:
                write_file(folder / "image" / name, scans);
                break;
            default:
                write_file(folder / "image" / name, plain);
                write_file(folder / "image" / companion_of(name), many_runs);
                break;
        }
    }
    write_file(folder / "image.DXA", make_raw_zip(archived));
    return 0;
}
