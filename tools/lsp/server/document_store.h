// The open documents, when each is due to be checked, and the last check of each.
// Every change of a text gets a new revision number, unique across the server's
// life, so a check is known to be stale whatever version numbers the client sends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "../analysis/document_analyzer.h"
#include "../documents/open_document.h"
#include "../features/checked_document.h"
#include "server_options.h"

namespace Varnix::LanguageServer {

struct CheckedRevision {
    std::uint64_t revision = 0;
    std::shared_ptr<const CheckedDocument> document;
};

class DocumentStore {
public:
    DocumentStore(const DocumentAnalyzer& documentAnalyzer, const ServerOptions& serverOptions)
        : analyzer(documentAnalyzer), options(serverOptions) {}

    // Opening a document checks it at once; a change waits for the debounce time.
    void open(std::string uri, std::int64_t version, std::string text, Clock::time_point now);
    OpenDocument* find(const std::string& uri);
    void changed(const std::string& uri, std::int64_t version, Clock::time_point now);
    bool close(const std::string& uri);
    // Every open document is checked again, at once: the settings changed.
    void recheckAll(Clock::time_point now);

    std::optional<Clock::time_point> nextDue() const;
    // The document whose check is due first, if its time has come.
    std::optional<std::string> dueAt(Clock::time_point now) const;

    // Checks the current text of an open document now (it is then no longer due).
    CheckedRevision check(const std::string& uri);
    // The kept check, if it is of the document's current text.
    std::shared_ptr<const CheckedDocument> currentCheck(const std::string& uri) const;
    // Keeps a check if its text is still the document's current text and it is
    // newer than the kept one; says whether it was kept.
    bool keep(const std::string& uri, const CheckedRevision& checked);

private:
    struct State {
        OpenDocument document;
        std::uint64_t revision = 0;
        std::optional<Clock::time_point> due;
        CheckedRevision checked;
    };

    Inspection::Configuration configurationOf(const std::string& uri) const;
    Analysis analyzeSafely(const std::string& uri, const std::string& text) const;

    const DocumentAnalyzer& analyzer;
    const ServerOptions& options;
    std::map<std::string, State> documents;
    std::uint64_t lastRevision = 0;
};

}  // namespace Varnix::LanguageServer
