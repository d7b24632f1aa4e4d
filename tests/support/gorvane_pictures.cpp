/*
 * Builds the list of names once, on the first call, and gives every caller the same vector by
 * reference. The char8_t literals are UTF-8 whatever character set the compiler uses for plain
 * strings, and utf8() only views those bytes as chars before they are copied.
 */
#include "gorvane_pictures.h"

#include "text.h"

const std::vector<std::string>& gorvane_picture_names() {
    static const char8_t* const names[] = {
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
    static const std::vector<std::string> list = [] {
        std::vector<std::string> made;
        for (const char8_t* name : names) made.push_back(utf8(name));
        return made;
    }();
    return list;
}
