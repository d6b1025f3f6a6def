// Where the attributes of a start tag stand in the file: the parser keeps offsets
// for nodes only, so the tag is scanned again from the element's name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Inspect {

// Offsets of the attribute names of the start tag whose element name begins at
// `nameOffset`, in document order (the parser's attribute order).
std::vector<std::size_t> attributeOffsets(const std::string& text, std::size_t nameOffset);

}  // namespace Inspect
