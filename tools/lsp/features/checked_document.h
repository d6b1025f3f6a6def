// One version of a document as it was checked: what the features answer from.
#pragma once

#include <cstdint>
#include <string>

#include "../analysis/analysis.h"
#include "../documents/text_lines.h"
#include "../documents/text_position.h"

namespace Varnix::LanguageServer {

struct CheckedDocument {
    CheckedDocument(std::string documentUri, std::int64_t checkedVersion, Analysis checked, bool otherXmlDocument = false)
        : uri(std::move(documentUri)), version(checkedVersion), analysis(std::move(checked)), lines(analysis.text),
          otherXml(otherXmlDocument) {}

    TextPositions positions(PositionEncoding encoding) const { return TextPositions(analysis.text, lines, encoding); }

    std::string uri;
    std::int64_t version;
    Analysis analysis;
    TextLines lines;  // of analysis.text
    bool otherXml;    // not a preset collection: nothing was checked (other_xml.h)
};

}  // namespace Varnix::LanguageServer
