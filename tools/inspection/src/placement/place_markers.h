// A message that names a place in the text ("line 4, column 7") or a preset by
// its index holds a marker for it while the inspection is made; the markers are
// written out when it is finished. A message kept from an earlier version of the
// text then names the place, and the index, where they are now.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "varnix_inspection/line_index.h"

namespace Varnix::Inspection {

// Control characters that the messages never hold otherwise: every document text
// they quote is escaped.
std::string placeMarker(std::size_t offset);  // written "line L, column C"
std::string indexMarker(int index);           // written as the index

struct MarkerRendering {
    std::string_view text;  // the current text
    const LineIndex& lines;  // of `text`
    std::function<std::size_t(std::size_t)> offsetNow;  // a marked offset where it is now
    int indexShift = 0;  // added to a marked index
};

bool holdsMarkers(std::string_view message) noexcept;
// Calls `each` with every marked offset; false when the message holds a marker
// that is not whole.
bool forEachMarkedOffset(std::string_view message, const std::function<void(std::size_t)>& each);
std::string renderedMarkers(std::string_view message, const MarkerRendering& how);
// `message` with every marked place moved by `offsetNow`, still marked.
std::string movedMarkers(std::string_view message, const std::function<std::size_t(std::size_t)>& offsetNow);

}  // namespace Varnix::Inspection
