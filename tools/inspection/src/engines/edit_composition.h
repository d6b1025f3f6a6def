// Edits made in turns (each fix pass edits the text the pass before left) as
// one list of edits of the first text: what an editor applies to the text it
// holds, one edit per changed place.
#pragma once

#include <string_view>
#include <vector>

#include "varnix_inspection/fix_engine.h"

namespace Varnix::Inspection {

// `made`: edits of an original text, in text order, not overlapping, which
// gave `result`; `next`: edits of `result`, likewise. The edits of the
// original text that give `next` applied to `result`; edits that overlap or
// touch become one.
std::vector<TextEdit> composedEdits(const std::vector<TextEdit>& made, std::string_view result,
                                    const std::vector<TextEdit>& next);

}  // namespace Varnix::Inspection
