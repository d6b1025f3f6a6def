#include "content_change.h"

#include <algorithm>

#include "../protocol/json_rpc.h"
#include "../protocol/params.h"
#include "text_position.h"

namespace Varnix::LanguageServer {

void ContentChanges::apply(OpenDocument& document, nlohmann::json& change) {
    if (!change.is_object()) throw RequestError(ErrorCode::invalidParams, "a content change must be an object");
    std::string newText = takeString(change, "text");
    const auto range = change.find("range");
    if (range == change.end()) {
        held.clear();
        document.replaceText(std::move(newText));
        return;
    }
    if (!document.textKnown()) return;  // a range of a text the server does not hold
    const Position start = requiredPosition(*range, "start"), end = requiredPosition(*range, "end");
    Edit edit{0, 0, std::move(newText)};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const TextPositions positions(document.text, document.lines, encoding);
        edit.begin = positions.offsetOf(start);
        edit.end = positions.offsetOf(end);
        if (held.empty() || beforeHeld(positions, {start, edit.begin}, {end, edit.end})) break;
        finish(document);
    }
    if (edit.end < edit.begin) std::swap(edit.begin, edit.end);
    held.push_back(std::move(edit));
}

// Before the first held edit, the text is as it was: a place there means the
// same in both, unless its column was cut back to the end of a line that a
// held edit goes on (the place then reads back as another).
bool ContentChanges::beforeHeld(const TextPositions& positions, Place start, Place end) const {
    const std::size_t first = held.back().begin;
    const auto before = [&](const Place& place) {
        if (place.offset != first) return place.offset < first;
        const Position there = positions.positionOf(place.offset);
        return there.line == place.asked.line && there.character == place.asked.character;
    };
    return before(start) && before(end);
}

void ContentChanges::finish(OpenDocument& document) {
    if (held.empty()) return;
    std::size_t size = document.text.size();
    for (const Edit& edit : held) size = size - (edit.end - edit.begin) + edit.text.size();
    std::string text;
    text.reserve(size);
    std::size_t copied = 0;
    // Held last to first: in the order of the text, and of two at one place the later first.
    for (auto edit = held.rbegin(); edit != held.rend(); ++edit) {
        text.append(document.text, copied, edit->begin - copied);
        text += edit->text;
        copied = edit->end;
    }
    text.append(document.text, copied, std::string::npos);
    held.clear();
    document.replaceText(std::move(text));
}

void applyContentChange(OpenDocument& document, nlohmann::json& change, PositionEncoding encoding) {
    ContentChanges changes(encoding);
    changes.apply(document, change);
    changes.finish(document);
}

}  // namespace Varnix::LanguageServer
