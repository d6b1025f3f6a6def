// The one way the server has a document checked.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "varnix_inspection/configuration.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::LanguageServer {

// What one open document's checks keep for the next one; the analyzer says what.
class KeptChecks {
public:
    virtual ~KeptChecks() = default;
    // Whether the last check reused any of it.
    virtual bool reusedLast() const { return false; }
};

// The values the host gets for a hover, and the part of the text they cover.
struct HostValues {
    std::vector<Inspection::ValueSpan> values;
    Inspection::TextRange covers;
};

class DocumentAnalyzer {
public:
    virtual ~DocumentAnalyzer() = default;
    // Never fails for bad text: a document that is not a collection gives findings.
    // The values the host gets may be left out: only a hover needs them.
    virtual Inspection::Inspection analyze(std::string_view text) const = 0;
    // The same, with the name the library's messages give the document (its URI).
    virtual Inspection::Inspection analyzeNamed(std::string_view text, const std::string& /*name*/) const { return analyze(text); }
    // The same, with the findings as the team's configuration wants them.
    virtual Inspection::Inspection analyzeConfigured(std::string_view text, const std::string& name,
                                                     const Inspection::Configuration& /*configuration*/) const {
        return analyzeNamed(text, name);
    }
    // The values the host gets, for a hover on the same text.
    virtual std::vector<Inspection::ValueSpan> hostValues(std::string_view text) const { return analyze(text).values; }

    // For a document just opened: what its checks keep, none by default.
    virtual std::unique_ptr<KeptChecks> keepChecks(const std::string& /*name*/) const { return nullptr; }
    // A check of the document's current text that may reuse what `kept` holds
    // (and keeps this one there); the same answer as a check of the text alone.
    // `text` never changes, and `kept` may refer to it; `lines`: of `text`.
    virtual Inspection::Inspection analyzeAgain(const std::shared_ptr<const std::string>& text,
                                                const Inspection::LineIndex& /*lines*/, const std::string& name,
                                                const Inspection::Configuration* configuration, KeptChecks* /*kept*/) const {
        return configuration ? analyzeConfigured(*text, name, *configuration) : analyzeNamed(*text, name);
    }
    // The values the host gets around `offset`, for a hover on the text last checked.
    virtual HostValues hostValuesAt(std::string_view text, std::size_t /*offset*/, const KeptChecks* /*kept*/) const {
        return {hostValues(text), {0, text.size()}};
    }
};

}  // namespace Varnix::LanguageServer
