// Characters that look like a space, or like nothing, but are no white space to
// the library's number reader: a value that holds one looks right and is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Varnix::Inspection {

struct InvisibleSpace {
    std::size_t length = 0;  // bytes; 0: none at that place
    std::uint32_t code = 0;
    const char* name = "";   // "no-break space"
};

// The invisible space whose UTF-8 bytes start at `at`, if any.
InvisibleSpace invisibleSpaceAt(std::string_view text, std::size_t at) noexcept;

// Whether `text` holds only white space and invisible spaces, and at least one of the latter.
bool isInvisibleSpaceRun(std::string_view text) noexcept;

// The first invisible space of `text`; length 0 when it has none.
InvisibleSpace firstInvisibleSpace(std::string_view text) noexcept;

}  // namespace Varnix::Inspection
