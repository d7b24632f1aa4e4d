// The program's embedded resource table: its window icon under the id (and name) the program asks for.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "resources.h"

namespace {

TEST(ProgramResources, IconIsA32By32PngUnderId101) {
    const ProgramResource* icon = find_resource_by_id(101);
    ASSERT_NE(icon, nullptr);
    // More than eight bytes, so the signature comparison below stays inside the resource.
    ASSERT_GT(icon->size, 8u);
    EXPECT_EQ(std::memcmp(icon->bytes, "\x89PNG\r\n\x1a\n", 8), 0);
    SDL_RWops* stream = SDL_RWFromConstMem(icon->bytes, int(icon->size));
    // The 1 makes IMG_Load_RW close the stream whether or not decoding succeeds, which leaves only
    // the surface to free.
    SDL_Surface* picture = IMG_Load_RW(stream, 1);
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, 32);
    EXPECT_EQ(picture->h, 32);
    SDL_FreeSurface(picture);
    EXPECT_EQ(find_resource_by_id(102), nullptr);
}

TEST(ProgramResources, IconNameIsTheProgramsOwn) {
#ifdef ICON_NAME
    const ProgramResource* named = find_resource_by_name(ICON_NAME);
    ASSERT_NE(named, nullptr);
    // Compared as pointers: both lookups must reach the same table entry, not a copy with equal
    // contents.
    EXPECT_EQ(named, find_resource_by_id(101));
#else
    // Built without a name, the table must leave each entry's name null.
    for (int i = 0; i < program_resource_count; ++i) EXPECT_EQ(program_resources[i].name, nullptr);
#endif
    EXPECT_EQ(find_resource_by_name("MAINICON2"), nullptr);
}

}  // namespace
