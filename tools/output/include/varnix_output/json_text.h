// The one way a JSON document of varnix-inspect becomes text: compact, on one
// line, strict UTF-8 whatever the strings hold.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Varnix::Output {

// Never throws on the strings' bytes: each ill-formed UTF-8 sequence becomes
// U+FFFD. DEL, the C1 controls and the bidirectional overrides are written as
// \u escapes, as the control characters are, so that the document is safe to
// show in a terminal too.
// `indent`: spaces per level, on lines of their own; -1: compact, on one line.
std::string jsonText(const nlohmann::json& document, int indent = -1);

}  // namespace Varnix::Output
