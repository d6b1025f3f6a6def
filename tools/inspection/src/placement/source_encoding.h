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
    // The byte offset where the text before `at` ends: byteOffset(at), less the
    // lone UTF-16 surrogates right before it, which the text does not hold and
    // a fix that ends there keeps.
    std::size_t byteEnd(std::size_t at) const;
    // `text` (UTF-8) in the document's encoding; a character ISO-8859-1 has no
    // byte for is written as a character reference ("&#8364;"), which the parser
    // reads as that character. None when `text` is no UTF-8.
    std::optional<std::string> encoded(std::string_view text) const;

private:
    TextEncoding encoding;
    std::vector<std::size_t> byteOfText;  // for every text offset, when the text is not the bytes
    std::vector<std::size_t> loneSurrogates;  // the byte offsets of UTF-16 units the text leaves out, in order
};

}  // namespace Varnix::Inspection
