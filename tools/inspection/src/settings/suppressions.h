// Inline suppression: a comment that silences named checks on the next element,
// written where an author accepts what the check says:
//
//   <!-- varnix-inspect-ignore duplicate-name, substring-name -->
//   <Preset name="Web" ...>
//
// Every finding of those checks that starts inside that element (its start tag
// to its end tag) is dropped.
#pragma once

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

inline constexpr const char* kSuppressionWord = "varnix-inspect-ignore";

void applySuppressions(Inspection& inspection);

}  // namespace Varnix::Inspection
