// When each open document is due to be checked, and the newest finished check of
// each. The texts themselves are the document sync's: a check takes the
// current one. Every change gives a document a new revision, unique across the
// server's life, so a check is known to be stale whatever version numbers the
// client sends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "../analysis/document_analyzer.h"
#include "../features/checked_document.h"
#include "document_sync.h"
#include "server_options.h"

namespace Varnix::LanguageServer {

struct CheckedRevision {
    std::uint64_t revision = 0;
    std::uint64_t settings = 0;  // the settings it was checked under, numbered
    std::shared_ptr<const CheckedDocument> document;
};

class DocumentStore {
public:
    DocumentStore(const DocumentAnalyzer& documentAnalyzer, const DocumentSync& documentTexts, const ServerOptions& serverOptions)
        : analyzer(documentAnalyzer), texts(documentTexts), options(serverOptions) {}

    // Opening a document checks it at once; a change waits for the debounce time.
    void opened(const std::string& uri, Clock::time_point now);
    void changed(const std::string& uri, Clock::time_point now);
    void closed(const std::string& uri);
    bool isOpen(const std::string& uri) const { return texts.current(uri) != nullptr; }
    // Every open document is checked again, at once: the settings changed, and a
    // check under the settings before is not current any more.
    void recheckAll(Clock::time_point now);

    std::optional<Clock::time_point> nextDue() const;
    // The document whose check is due first, if its time has come.
    std::optional<std::string> dueAt(Clock::time_point now) const;

    // Checks the current text of an open document now (it is then no longer due).
    CheckedRevision check(const std::string& uri);
    // The kept check, if it is of the document's current text.
    std::shared_ptr<const CheckedDocument> currentCheck(const std::string& uri) const;
    // The newest finished check, current or not, if it finished after the
    // message numbered `arrival` came in: that message waited for it.
    std::shared_ptr<const CheckedDocument> checkAwaitedBy(const std::string& uri, std::uint64_t arrival) const;
    // The values the host gets around `offset` of the document's text `text`, for a hover.
    HostValues hostValuesAt(const std::string& uri, std::string_view text, std::size_t offset) const;
    // Keeps a check newer than the kept one, with the number of messages that
    // had come in when it finished; says whether it is of the current text.
    bool keep(const std::string& uri, const CheckedRevision& checked, std::uint64_t arrivedBefore);
    // The team's settings for the document: the client's, else the files the command line reads.
    Inspection::Configuration configurationOf(const std::string& uri) const;

private:
    struct State {
        std::optional<Clock::time_point> due;
        CheckedRevision checked;
        std::uint64_t checkedAtArrival = 0;
        std::shared_ptr<KeptChecks> kept;  // what the next check of the document may reuse
    };

    std::uint64_t currentRevision(const std::string& uri) const;
    Inspection::Inspection analyzeSafely(const std::shared_ptr<const OpenDocument>& document, KeptChecks* kept) const;

    const DocumentAnalyzer& analyzer;
    const DocumentSync& texts;
    const ServerOptions& options;
    std::map<std::string, State> documents;
    std::uint64_t settings = 0;
};

}  // namespace Varnix::LanguageServer
