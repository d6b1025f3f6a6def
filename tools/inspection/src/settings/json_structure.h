// What a JSON parser accepts but a settings file must not hold: a NUL byte,
// nesting deeper than a settings file needs (a reader that recurses would run
// out of stack), and a key written twice in one object (the parser keeps one of
// them without a word). The text need not be valid JSON otherwise.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Varnix::Inspection {

struct JsonFlaw {
    std::size_t offset = 0;  // where it is, in bytes
    std::string what;        // in the user's words, with what to write instead
};

inline constexpr int kMaxSettingsDepth = 16;

// The first flaw of `text`, or none.
std::optional<JsonFlaw> jsonStructureFlaw(std::string_view text, int maxDepth = kMaxSettingsDepth);

}  // namespace Varnix::Inspection
