// One version of a document as it was checked: what the features answer from.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "../documents/text_position.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::LanguageServer {

struct CheckedDocument {
    CheckedDocument(std::string documentUri, nlohmann::json checkedVersion, Inspection::Inspection checked,
                    bool otherXmlDocument = false)
        : uri(std::move(documentUri)), version(std::move(checkedVersion)), inspection(std::move(checked)),
          otherXml(otherXmlDocument) {}

    // Through the inspection's own line index of its text.
    TextPositions positions(PositionEncoding encoding) const {
        return TextPositions(inspection.text, inspection.lines, encoding);
    }

    std::string uri;
    nlohmann::json version;  // the client's number
    Inspection::Inspection inspection;
    bool otherXml;  // not a preset collection: nothing was checked (other_xml.h)
};

}  // namespace Varnix::LanguageServer
