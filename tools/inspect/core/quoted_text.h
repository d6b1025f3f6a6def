// Texts as the reports show them: quoted, escaped and shortened by the one rule
// of output/terminal_text.h, so every value stays on one line, white space
// around it is visible, and nothing in it reaches a terminal raw.
#pragma once

#include <string>
#include <string_view>

namespace Varnix::Inspect {

// A value in quotes; one over 120 bytes shows only its start, its end and its length.
std::string quoted(std::string_view text);
std::string quotedExcerpt(std::string_view text);

// A name from the document (element, attribute, instruction) as messages show
// it: escaped and shortened like a value, without the quotes.
std::string shownName(std::string_view name);

// Strict UTF-8 of `text`, each ill-formed sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

}  // namespace Varnix::Inspect
