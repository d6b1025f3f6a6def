// "Did you mean": the one name of a list that a misspelt name most likely meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Varnix::Inspection {

// The name of `names` nearest to `written` (letter case ignored), when it is the
// only one that near and differs by at most one edit (two for names over four
// bytes); none when two names are equally near, so a suggestion is never a guess.
std::optional<std::string> closestName(std::string_view written, const std::vector<std::string_view>& names);

// " (did you mean \"Bitrate\"?)", or empty.
std::string didYouMean(const std::optional<std::string>& name);

}  // namespace Varnix::Inspection
