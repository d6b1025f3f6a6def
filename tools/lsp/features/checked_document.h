// One version of a document as it was checked: what the features answer from.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "../analysis/analysis.h"
#include "../documents/text_lines.h"
#include "../documents/text_position.h"

namespace Varnix::LanguageServer {

struct CheckedDocument {
    CheckedDocument(std::string documentUri, nlohmann::json checkedVersion, Analysis checked)
        : uri(std::move(documentUri)), version(checkedVersion), analysis(std::move(checked)), lines(analysis.text) {}

    TextPositions positions(PositionEncoding encoding) const { return TextPositions(analysis.text, lines, encoding); }

    std::string uri;
    nlohmann::json version;  // the client's number
    Analysis analysis;
    TextLines lines;  // of analysis.text
};

}  // namespace Varnix::LanguageServer
