/*
 * Fills a folder with small files that unpack to a great deal, one for each picture name. The
 * names are walked in order: the first twelve become entries of one archive, image.DXA, and the
 * rest become files under image, their kinds taken from a fixed cycle. The costly contents are
 * built once before the loop and written again for each name that needs them. The returned kinds
 * follow the order of the names, so entry i tells what name i holds.
 */
#include "hostile_pictures.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "files.h"
#include "gorvane_pictures.h"
#include "pictures.h"
#include "zip_files.h"

namespace {

constexpr size_t ArchivedNames = 12;

// "a.btr" -> "a_a.btr"
std::string companion_of(const std::string& name) {
    const size_t dot = name.rfind('.');
    return name.substr(0, dot) + "_a" + name.substr(dot);
}

}  // namespace

std::vector<Hostile> write_hostile_gorvane_folder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "image");
    // Pixels of two kinds by turns make a run of every pixel.
    const uint32_t white = 0xffffffff, half_white = 0x80ffffff, grey = 0xff808080;
    const Bytes huge_runs = make_png_two_tone(8192, 8192, half_white, white);
    const Bytes many_runs = make_png_two_tone(2896, 2896, half_white, white);
    const Bytes plain = make_png_two_tone(2896, 2896, white, white);
    const Bytes companion = make_png_two_tone(2896, 2896, grey, white);
    const Bytes scans = make_progressive_jpeg(2048, 2048, 1000);
    const Hostile plain_kinds[] = {
        Hostile::HugeRuns, Hostile::ManyRuns, Hostile::Scans,          Hostile::RunsByCompanion, Hostile::Plain,
        Hostile::Plain,    Hostile::Plain,    Hostile::Plain,          Hostile::Plain,           Hostile::HugeRuns,
        Hostile::ManyRuns, Hostile::Scans,    Hostile::RunsByCompanion};

    std::vector<Hostile> kinds;
    std::vector<RawZipEntry> archived;
    const RawZipEntry zeros = deflated_zeros("", size_t{64} << 20);
    for (const std::string& name : gorvane_picture_names()) {
        if (archived.size() < ArchivedNames) {
            RawZipEntry bomb = zeros;
            bomb.name = name;
            archived.push_back(bomb);
            kinds.push_back(Hostile::ArchiveBomb);
            continue;
        }
        // The twelve archived names are already in kinds, so the first plain file has 12 - 12 = 0
        // and takes the first kind. The index must be worked out before the push below, which
        // would shift it by one. Further names start the cycle again.
        const Hostile kind = plain_kinds[(kinds.size() - ArchivedNames) % std::size(plain_kinds)];
        kinds.push_back(kind);
        const std::filesystem::path file = folder / "image" / name;
        switch (kind) {
            case Hostile::HugeRuns:
                write_file(file, huge_runs);
                break;
            case Hostile::ManyRuns:
                write_file(file, many_runs);
                break;
            case Hostile::Scans:
                write_file(file, scans);
                break;
            case Hostile::RunsByCompanion:
                write_file(file, plain);
                // The companion sits beside its picture under the name with "_a" before the
                // extension.
                write_file(folder / "image" / companion_of(name), companion);
                break;
            default:
                write_file(file, plain);
                break;
        }
    }
    write_file(folder / "image.DXA", make_raw_zip(archived));
    return kinds;
}
