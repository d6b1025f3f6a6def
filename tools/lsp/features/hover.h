// What the host gets for the value, attribute or preset under the cursor, and
// below it the findings on the cursor's place.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "checked_document.h"

namespace Varnix::LanguageServer {

// Null when nothing the host gets is at `offset`.
// `values`: the values the host gets, at least those around `offset`.
nlohmann::json hoverAt(const CheckedDocument& document, const std::vector<Inspection::ValueSpan>& values, std::size_t offset,
                       PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
