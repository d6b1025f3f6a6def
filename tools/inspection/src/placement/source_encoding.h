// The encoding a document's bytes are in, as the parser read them, and the way
// back from the UTF-8 text the findings point into to those bytes: a fix is
// written in the file's own encoding, and nothing outside it changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

class SourceBytes {
public:
    // `bytes`: the document as given; `inspection`: its inspection.
    SourceBytes(std::string_view bytes, const Inspection& inspection);

    // The byte offset of the text offset `at` (the start of a character).
    std::size_t byteOffset(std::size_t at) const;
    // `text` (UTF-8) in the document's encoding; none when a character cannot be written in it.
    std::optional<std::string> encoded(std::string_view text) const;

private:
    TextEncoding encoding;
    std::vector<std::size_t> byteOfText;  // for every text offset, when the text is not the bytes
};

}  // namespace Varnix::Inspection
