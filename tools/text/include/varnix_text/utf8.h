// Strict UTF-8: what the reports accept as a character. Overlong forms,
// surrogates (U+D800..U+DFFF) and code points above U+10FFFF are no characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Varnix::Text {

struct Utf8Character {
    std::size_t length = 0;  // bytes of the well-formed sequence; 0 when the bytes at `at` are none
    std::uint32_t code = 0;
};

// The well-formed UTF-8 sequence that starts at `at` (at < text.size()).
Utf8Character utf8CharacterAt(std::string_view text, std::size_t at);

// Bytes of the longest start of an ill-formed sequence at `at`, at least 1: the
// "maximal subpart" that one U+FFFD stands for.
std::size_t illFormedLength(std::string_view text, std::size_t at);

// `text` with each maximal ill-formed subpart replaced by U+FFFD.
std::string strictUtf8(std::string_view text);

bool isStrictUtf8(std::string_view text);

}  // namespace Varnix::Text
