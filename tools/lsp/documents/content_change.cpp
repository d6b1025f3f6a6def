#include "content_change.h"

#include <algorithm>
#include <utility>

#include "../protocol/json_rpc.h"
#include "../protocol/params.h"
#include "text_position.h"

namespace Varnix::LanguageServer {
namespace {

// Where `text`, written at `at`, ends as the client counts.
Position advanced(Position at, std::string_view text, PositionEncoding encoding) {
    std::uint32_t breaks = 0;
    std::size_t lastLineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool ends = text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
        if (ends) ++breaks, lastLineStart = i + 1;
    }
    if (breaks == 0) return {at.line, at.character + columnsIn(text, encoding)};
    return {at.line + breaks, columnsIn(text.substr(lastLineStart), encoding)};
}

}  // namespace

void ContentChanges::apply(OpenDocument& next, nlohmann::json& change) {
    if (!change.is_object()) throw RequestError(ErrorCode::invalidParams, "a content change must be an object");
    std::string newText = takeString(change, "text");
    const auto range = change.find("range");
    if (range == change.end()) {
        held.clear();
        order = Order::none;
        next.replaceText(std::move(newText));
        source = &next;
        return;
    }
    if (!source->textKnown()) return;  // a range of a text the server does not hold
    const Position start = requiredPosition(*range, "start"), end = requiredPosition(*range, "end");
    if (!held.empty() && (holdBackwards(start, end, newText) || holdForwards(start, end, newText))) return;
    finish(next);
    holdFirst(start, end, std::move(newText));
}

void ContentChanges::holdFirst(Position start, Position end, std::string text) {
    const TextPositions positions(source->text, source->lines, encoding);
    std::size_t begin = positions.offsetOf(start), endAt = positions.offsetOf(end);
    if (endAt < begin) std::swap(begin, endAt);
    anchorAfter(positions.positionOf(begin), endAt, text, begin > 0 ? source->text[begin - 1] : '\0');
    held.push_back({begin, endAt, std::move(text)});
}

bool ContentChanges::holdBackwards(Position start, Position end, std::string& text) {
    if (order == Order::forwards) return false;
    const TextPositions positions(source->text, source->lines, encoding);
    std::size_t begin = positions.offsetOf(start), endAt = positions.offsetOf(end);
    if (!beforeHeld(positions, {start, begin}, {end, endAt})) return false;
    if (endAt < begin) std::swap(begin, endAt);
    held.push_back({begin, endAt, std::move(text)});
    order = Order::backwards;
    return true;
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

bool ContentChanges::holdForwards(Position start, Position end, std::string& text) {
    if (order == Order::backwards || anchor.afterCr) return false;
    std::optional<std::size_t> begin = afterAnchor(start), endAt = afterAnchor(end);
    if (!begin || !endAt) return false;
    if (*endAt < *begin) std::swap(begin, endAt);
    const char before = *begin > anchor.offset ? source->text[*begin - 1] : '\0';
    anchorAfter(placeAfterAnchor(*begin), *endAt, text, before);
    held.push_back({*begin, *endAt, std::move(text)});
    order = Order::forwards;
    return true;
}

// After the anchor, the lines are the source's: the k-th line after the
// anchor's is the k-th after the one the anchor is in, and the anchor's own
// goes on as the source's line does from there.
std::optional<std::size_t> ContentChanges::afterAnchor(Position place) const {
    const Inspection::LineIndex& lines = source->lines;
    const std::string_view text = source->text;
    if (place.line < anchor.position.line) return std::nullopt;
    const std::uint32_t anchorLine = lines.lineOf(anchor.offset);
    if (place.line == anchor.position.line) {
        if (place.character < anchor.position.character) return std::nullopt;
        const std::size_t stop = std::max(anchor.offset, lines.lineEnd(text, anchorLine));
        return anchor.offset + bytesForColumns(text.substr(anchor.offset, stop - anchor.offset),
                                               place.character - anchor.position.character, encoding);
    }
    const std::uint64_t line = std::uint64_t{anchorLine} + (place.line - anchor.position.line);
    if (line > lines.lineCount()) return text.size();
    return TextPositions(text, lines, encoding).offsetOf({static_cast<std::uint32_t>(line - 1), place.character});
}

Position ContentChanges::placeAfterAnchor(std::size_t offset) const {
    const Inspection::LineIndex& lines = source->lines;
    const std::string_view text = source->text;
    const std::uint32_t anchorLine = lines.lineOf(anchor.offset), line = lines.lineOf(offset);
    if (line == anchorLine) {
        const std::size_t stop = std::max(anchor.offset, std::min(offset, lines.lineEnd(text, line)));
        return {anchor.position.line, anchor.position.character + columnsIn(text.substr(anchor.offset, stop - anchor.offset), encoding)};
    }
    const std::size_t start = lines.lineStart(line), stop = std::min(offset, lines.lineEnd(text, line));
    return {anchor.position.line + (line - anchorLine), columnsIn(text.substr(start, stop - start), encoding)};
}

// `at`: where the edit begins as the client sees it; `before`: the byte before it
// in the text with the held edits made (no CR when it is the anchor's).
void ContentChanges::anchorAfter(Position at, std::size_t end, std::string_view text, char before) {
    anchor.afterCr = before == '\r' || (!text.empty() && text.back() == '\r');
    anchor.position = advanced(at, text, encoding);
    anchor.offset = end;
}

void ContentChanges::finish(OpenDocument& next) {
    if (held.empty()) {
        if (source != &next) {
            next.text = source->text;
            next.lines = source->lines;
            next.unreadBytes = source->unreadBytes;
            next.outOfSync = source->outOfSync;
            source = &next;
        }
        return;
    }
    std::size_t size = source->text.size();
    for (const Edit& edit : held) size = size - (edit.end - edit.begin) + edit.text.size();
    std::string text;
    text.reserve(size);
    std::vector<Inspection::LineEdit> edits;
    edits.reserve(held.size());
    std::size_t copied = 0;
    const auto write = [&](const Edit& edit) {
        text.append(source->text, copied, edit.begin - copied);
        text += edit.text;
        copied = edit.end;
        edits.push_back({edit.begin, edit.end - edit.begin, edit.text.size()});
    };
    // In the order of the text: held backwards, of two at one place the later first.
    if (order == Order::forwards) {
        for (const Edit& edit : held) write(edit);
    } else {
        for (auto edit = held.rbegin(); edit != held.rend(); ++edit) write(*edit);
    }
    text.append(source->text, copied, std::string::npos);
    Inspection::LineIndex lines = source->lines.edited(text, edits);
    held.clear();
    order = Order::none;
    next.replaceText(std::move(text), std::move(lines));
    source = &next;
}

void applyContentChange(OpenDocument& document, nlohmann::json& change, PositionEncoding encoding) {
    ContentChanges changes(document, encoding);
    changes.apply(document, change);
    changes.finish(document);
}

}  // namespace Varnix::LanguageServer
