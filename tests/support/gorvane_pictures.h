// The names of the picture files Gorvane reads from its "image" folder.
#pragma once

#include <string>
#include <vector>

// In UTF-8, in the order the game loads them: the 22 it keeps, then the three the shop and the church load
// in every frame.
const std::vector<std::string>& gorvane_picture_names();
