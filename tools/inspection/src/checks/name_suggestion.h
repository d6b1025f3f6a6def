// "Did you mean": the one name of a list that a misspelt name most likely meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// The name of `names` nearest to `written` (letter case ignored), when it is the
// only one that near and differs by at most one edit (two for names over four
// bytes); none when two names are equally near, so a suggestion is never a guess.
std::optional<std::string> closestName(std::string_view written, const std::vector<std::string_view>& names);

// How sure a rename of `written` to `meant` (closestName's answer) is: certain
// when they differ only in letter case, or when `meant` is the only name of
// `names` within the distance closestName allows; else a suggestion.
Certainty renameCertainty(std::string_view written, std::string_view meant, const std::vector<std::string_view>& names);

// The names an unknown `written` may have been: " (did you mean \"Bitrate\"?)" when
// one is clear, else every name of a short list or the nearest few of a long one:
// " (the names read here are \"a\", \"b\" and \"c\")". `what` names them ("codec names").
std::string nameChoices(std::string_view written, const std::vector<std::string_view>& names, const char* what);

// " (did you mean \"Bitrate\"?)", or empty.
std::string didYouMean(const std::optional<std::string>& name);

}  // namespace Varnix::Inspection
