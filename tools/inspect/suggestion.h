// "did you mean" for misspelt element and attribute names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Inspect {

// " (did you mean \"Bitrate\"?)" when one of `names` differs from `written` only
// in letter case or by at most two edits; empty otherwise.
std::string suggestion(std::string_view written, const std::vector<std::string>& names);

}  // namespace Inspect
