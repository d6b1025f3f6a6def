/*
 * Hands the document's bytes, encoding and parsed text to the encoding check, which adds any
 * findings.
 */
#include "checks/document/document_checks.h"

#include "checks/document/encoding_checks.h"

namespace Varnix::Inspection {

void checkDocumentBytes(std::string_view bytes, pugi::xml_encoding encoding, std::string_view text,
                        FindingList& findings) {
    checkEncoding(bytes, encoding, text, findings);
}

}  // namespace Varnix::Inspection
