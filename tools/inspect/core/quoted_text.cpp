/*
 * Forwards to helpers in the global Inspect namespace; the leading :: is needed because plain
 * Inspect would mean Varnix::Inspect here.
 */
#include "quoted_text.h"

#include "output/terminal_text.h"
#include "output/utf8.h"

namespace Varnix::Inspect {

std::string quoted(std::string_view text) { return ::Inspect::quotedValue(text); }

std::string quotedExcerpt(std::string_view text) { return ::Inspect::quotedValue(text); }

std::string shownName(std::string_view name) { return ::Inspect::shortenedLine(name); }

std::string validUtf8(std::string_view text) { return ::Inspect::strictUtf8(text); }

}  // namespace Varnix::Inspect
