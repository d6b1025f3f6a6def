// Texts as the reports show them: quoted, with control characters escaped, so
// every value stays on one line and white space around it is visible.
#pragma once

#include <string>
#include <string_view>

namespace Varnix::Inspect {

std::string quoted(std::string_view text);

// quoted(), but a long text shows only its start and end, and its length.
std::string quotedExcerpt(std::string_view text);

// Valid UTF-8 of `text`, each invalid byte replaced by U+FFFD.
std::string validUtf8(std::string_view text);

}  // namespace Varnix::Inspect
