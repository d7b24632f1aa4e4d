/*
 * Walks the codes from 0 up to the limit, checks that no two share a non-null handler, and expects
 * null just outside either end.
 */
#include <gtest/gtest.h>

#include <set>

#include "scene_table.h"

TEST(SceneTable, NoTwoCodesShareAHandler) {
    std::set<SceneHandler> seen;
    for (SceneCode code = 0; code < SceneCodeLimit; ++code) {
        const SceneHandler handler = scene_handler(code);
        if (handler == nullptr) continue;
        EXPECT_TRUE(seen.insert(handler).second) << "scene " << code << " has another code's handler";
    }
    EXPECT_EQ(scene_handler(-1), nullptr);
    EXPECT_EQ(scene_handler(SceneCodeLimit), nullptr);
}
