#include "checks/document/parse_checks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "placement/place_markers.h"
#include "scanners/tag_scan.h"
#include "varnix_text/terminal_text.h"

namespace Varnix::Inspection {

void checkParseFailure(const pugi::xml_parse_result& result, Inspection& inspection, FindingList& findings) {
    if (result.status == pugi::status_out_of_memory) {
        // Not the document's fault: say what happened, not that the XML is malformed.
        findings.addLoadFailure(CheckId::loadFailed, {0, 0},
                                "the library ran out of memory while it parsed the document, so there is no outline");
        return;
    }
    inspection.parseFailure.description = result.description();
    inspection.parseFailure.offset = result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset);
    std::size_t at = std::min(inspection.parseFailure.offset, inspection.text.size());
    std::string message = std::string("the document is not well-formed XML: ") + result.description();
    if (result.status == pugi::status_end_element_mismatch) {
        if (const std::optional<TagMismatch> mismatch = firstTagMismatch(inspection.text)) {
            at = mismatch->endOffset;
            message = mismatch->startName.empty()
                          ? "the document is not well-formed XML: the end tag </" + Text::shortenedLine(mismatch->endName) +
                                "> closes no element"
                          : "the document is not well-formed XML: the end tag </" + Text::shortenedLine(mismatch->endName) +
                                "> does not match the start tag <" + Text::shortenedLine(mismatch->startName) + "> at " +
                                placeMarker(mismatch->startOffset) + " (close <" + Text::shortenedLine(mismatch->startName) +
                                "> first)";
        }
    }
    findings.addLoadFailure(CheckId::malformedXml, {at, at}, std::move(message));
}

}  // namespace Varnix::Inspection
