#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt::utf8 {

// Code points of UTF-8 text; each invalid byte becomes U+FFFD.
std::u32string decode(std::string_view text);
std::string encode(char32_t cp);
std::string encode(std::u32string_view text);
// Byte length of the sequence starting at text[i] (1 for an invalid byte).
std::size_t sequenceLength(std::string_view text, std::size_t i);

}  // namespace rt::utf8
