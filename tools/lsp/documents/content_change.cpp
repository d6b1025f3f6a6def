/*
 * Applies one editor change to an open document, either replacing the whole text or splicing a
 * range into it. Positions are resolved against the text as it stands now, so changes must be
 * applied in the order they came.
 */
#include "content_change.h"

#include <algorithm>

#include "../protocol/json_rpc.h"
#include "../protocol/params.h"
#include "text_position.h"

namespace Varnix::LanguageServer {

void applyContentChange(OpenDocument& document, Json& change, PositionEncoding encoding) {
    if (!change.is_object()) throw RequestError(ErrorCode::invalidParams, "a content change must be an object");
    std::string newText = takeString(change, "text");
    const auto range = change.find("range");
    if (range == change.end()) {
        document.replaceText(std::move(newText));
        return;
    }
    if (!document.textKnown()) return;  // a range of a text the server does not hold
    const TextPositions positions(document.text, document.lines, encoding);
    // Both offsets are worked out before the text is moved out below, as `positions` is built on
    // it.
    std::size_t begin = positions.offsetOf(requiredPosition(*range, "start"));
    std::size_t end = positions.offsetOf(requiredPosition(*range, "end"));
    // A reversed range would make the length below wrap around.
    if (end < begin) std::swap(begin, end);
    std::string text = std::move(document.text);
    text.replace(begin, end - begin, newText);
    document.replaceText(std::move(text));
}

}  // namespace Varnix::LanguageServer
