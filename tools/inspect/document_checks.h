// The checks for preset authors: the tool parses the document itself, with the
// library's parse options, and walks it the way the loader does.
#pragma once

#include <string>

#include "report.h"

namespace Inspect {

// `bytes`: the whole file.
CheckResult checkDocument(const std::string& bytes);

}  // namespace Inspect
