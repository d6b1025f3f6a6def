// One version of a document as it was checked: what the features answer from.
#pragma once

#include <cstdint>
#include <string>

#include "../documents/text_position.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::LanguageServer {

struct CheckedDocument {
    CheckedDocument(std::string documentUri, std::int64_t checkedVersion, Inspection::Inspection checked)
        : uri(std::move(documentUri)), version(checkedVersion), inspection(std::move(checked)) {}

    // Through the inspection's own line index of its text.
    TextPositions positions(PositionEncoding encoding) const {
        return TextPositions(inspection.text, inspection.lines, encoding);
    }

    std::string uri;
    std::int64_t version;
    Inspection::Inspection inspection;
};

}  // namespace Varnix::LanguageServer
