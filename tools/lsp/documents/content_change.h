// The entries of a didChange notification's contentChanges: each either the
// whole new text, or a range of the current text (in the client's positions)
// and what replaces it, applied in order.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "open_document.h"
#include "position_encoding.h"
#include "text_position.h"

namespace Varnix::LanguageServer {

// The changes of one notification. Range changes that each lie before the one
// they follow (as editors send the edits of a "replace all") are held and
// written into the text in one pass, so many edits cost one copy of the text
// and one line index, not one of each per edit; a change elsewhere writes the
// held ones first.
class ContentChanges {
public:
    explicit ContentChanges(PositionEncoding clientEncoding) : encoding(clientEncoding) {}

    // Throws RequestError (invalid params) for a change that is not one of the
    // two forms; the changes before it are kept, for finish().
    void apply(OpenDocument& document, nlohmann::json& change);
    // The held edits written into the document's text, its lines indexed again.
    void finish(OpenDocument& document);
    // Forgets the held edits (the document's text is to be replaced).
    void drop() noexcept { held.clear(); }

private:
    struct Edit {
        std::size_t begin = 0, end = 0;  // in the text as it was before the held edits
        std::string text;
    };
    // A place the client gave, and where it is in the text before the held edits.
    struct Place {
        Position asked;
        std::size_t offset = 0;
    };
    // Whether both ends lie before every held edit, so that they mean the same
    // in the text before them as in the text after.
    bool beforeHeld(const TextPositions& positions, Place start, Place end) const;

    PositionEncoding encoding;
    std::vector<Edit> held;  // each before the one held before it
};

// One change alone, as ContentChanges applies it.
void applyContentChange(OpenDocument& document, nlohmann::json& change, PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
