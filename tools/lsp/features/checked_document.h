// One version of a document as it was checked: what the features answer from.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "../documents/open_document.h"
#include "../documents/text_position.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::LanguageServer {

struct CheckedDocument {
    // The text is the inspection's own.
    CheckedDocument(std::string documentUri, nlohmann::json checkedVersion, Inspection::Inspection checked,
                    bool otherXmlDocument = false)
        : uri(std::move(documentUri)), version(std::move(checkedVersion)), inspection(std::move(checked)),
          otherXml(otherXmlDocument) {}
    // The text is the open document's, as the check read it: the inspection's
    // copy of it and of its line index is let go, so the server holds the text once.
    CheckedDocument(std::string documentUri, nlohmann::json checkedVersion, std::shared_ptr<const OpenDocument> checkedText,
                    Inspection::Inspection checked, bool otherXmlDocument = false)
        : CheckedDocument(std::move(documentUri), std::move(checkedVersion), std::move(checked), otherXmlDocument) {
        source = std::move(checkedText);
        inspection.text = std::string();
        inspection.lines = Inspection::LineIndex();
    }

    std::string_view text() const { return source ? std::string_view(source->text) : std::string_view(inspection.text); }
    const Inspection::LineIndex& lines() const { return source ? source->lines : inspection.lines; }
    TextPositions positions(PositionEncoding encoding) const { return TextPositions(text(), lines(), encoding); }

    std::string uri;
    nlohmann::json version;  // the client's number
    Inspection::Inspection inspection;  // its text and lines: text() and lines()
    bool otherXml;  // not a preset collection: nothing was checked (other_xml.h)

private:
    std::shared_ptr<const OpenDocument> source;
};

}  // namespace Varnix::LanguageServer
