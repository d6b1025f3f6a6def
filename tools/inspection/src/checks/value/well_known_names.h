// Codec and container-format names in common use that the library's tables do
// not hold. Such a name is no misspelling of an entry: vp9 is not vp8, m4v is not
// m4a. It is never "corrected" into another real name; the finding says that the
// library does not know it.
#pragma once

#include <string_view>

#include "varnix_observed/load_model.h"

namespace Varnix::Inspection {

// What `name` (lower case, without '.', '-', '_' or spaces) is, such as "a video
// codec", when it is a well-known name of `table`'s kind; null otherwise.
const char* wellKnownName(NameTable table, std::string_view name) noexcept;

// `written` lowered, without '.', '-', '_' and spaces, and without a leading
// "lib" of an encoder library's name: the form wellKnownName and the aliases take.
std::string comparableName(std::string_view written);

}  // namespace Varnix::Inspection
