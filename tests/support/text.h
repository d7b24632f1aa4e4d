// Texts in the tests: UTF-8 literals, and Shift-JIS (code page 932, the games' own) converted by iconv,
// apart from the host's own conversion that the tests check.
#pragma once

#include <string>

// UTF-8 literals (char8_t in C++20) as plain chars.
inline const char* utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Both throw std::invalid_argument for a text that is not whole in the code it is said to be in.
std::string sjis_to_utf8(const std::string& sjis);
std::string utf8_to_sjis(const std::string& utf8_text);
