// The checks for preset authors: the tool parses the document itself, with the
// library's parse options, and walks it the way the loader does.
#pragma once

#include "report.h"
#include "source_text.h"

namespace Inspect {

CheckResult checkDocument(const SourceText& source);

}  // namespace Inspect
