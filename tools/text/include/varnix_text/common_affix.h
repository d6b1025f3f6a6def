// How long two texts agree from their start, and from their end: where an
// edited text differs from the one before it.
#pragma once

#include <cstddef>
#include <string_view>

namespace Varnix::Text {

std::size_t commonPrefixLength(std::string_view a, std::string_view b) noexcept;
// At most `most` bytes.
std::size_t commonSuffixLength(std::string_view a, std::string_view b, std::size_t most) noexcept;

}  // namespace Varnix::Text
