// The entries of a didChange notification's contentChanges: each either the
// whole new text, or a range of the current text (in the client's positions)
// and what replaces it, applied in order.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "open_document.h"
#include "position_encoding.h"
#include "text_position.h"

namespace Varnix::LanguageServer {

// The changes of one notification. Range changes that each lie before the one
// they follow (as editors send the edits of a "replace all"), or each after the
// one they follow, are held and written into the text in one pass, so many
// edits cost one copy of the text, and the line index is edited only where they
// are; a change that goes the other way writes the held ones first.
class ContentChanges {
public:
    // `current`: the document as the notification finds it, read and never
    // changed, alive until finish(); the document made may be the same object.
    ContentChanges(const OpenDocument& current, PositionEncoding clientEncoding)
        : source(&current), encoding(clientEncoding) {}

    // Takes one change for `next`, the document being made: a full text goes
    // into it at once, a range is held. Throws RequestError (invalid params) for
    // a change that is not one of the two forms; the changes before it are kept,
    // for finish().
    void apply(OpenDocument& next, nlohmann::json& change);
    // Writes the held edits into `next`, which then holds the text every change
    // so far made (the current document's, when none did).
    void finish(OpenDocument& next);

private:
    struct Edit {
        std::size_t begin = 0, end = 0;  // in the source's text
        std::string text;
    };
    // A place the client gave, and where it is in the source's text.
    struct Place {
        Position asked;
        std::size_t offset = 0;
    };
    // Where the last held edit ends while they run forwards: in the source's
    // text, and as the client now sees it. `afterCr`: what comes before it ends
    // with a CR, which an LF after it would join, so places after it are not
    // counted from it.
    struct Anchor {
        std::size_t offset = 0;
        Position position;
        bool afterCr = false;
    };
    enum class Order { none, backwards, forwards };

    void holdFirst(Position start, Position end, std::string text);
    bool holdBackwards(Position start, Position end, std::string& text);
    bool holdForwards(Position start, Position end, std::string& text);
    // Whether both ends lie before every held edit, so that they mean the same
    // in the source's text as in the text with the held edits made.
    bool beforeHeld(const TextPositions& positions, Place start, Place end) const;
    // Where a place the client gives in the text with the held edits made is in
    // the source's text, if it is at or after the anchor.
    std::optional<std::size_t> afterAnchor(Position place) const;
    // Where a source offset at or after the anchor is as the client sees it now.
    Position placeAfterAnchor(std::size_t offset) const;
    void anchorAfter(Position at, std::size_t end, std::string_view text, char before);

    const OpenDocument* source;  // the text the held edits are in
    PositionEncoding encoding;
    std::vector<Edit> held;  // in the order they came
    Order order = Order::none;
    Anchor anchor;
};

// One change alone, as ContentChanges applies it.
void applyContentChange(OpenDocument& document, nlohmann::json& change, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
