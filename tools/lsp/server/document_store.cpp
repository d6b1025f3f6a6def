/*
 * Schedules checks of open documents, runs them and keeps their latest results. Opening, changing
 * or a settings change gives a document a due time; nextDue tells how long to wait, dueAt picks a
 * document and check analyzes it. The result of check is not stored until it is passed to keep,
 * which discards it if something as new is already held. Results carry the text revision and the
 * settings count they were made with, and comparing these with the present values shows whether a
 * result is still current. The texts themselves come from `texts`, while `documents` holds the
 * scheduling state.
 */
#include "document_store.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "../documents/file_uri.h"
#include "../features/other_xml.h"

namespace Varnix::LanguageServer {
namespace {

std::string mebibytes(std::size_t bytes) {
    // Counts in tenths to avoid floating point, rounding down: 1572864 bytes give 15 tenths,
    // written as 1.5 MiB.
    const std::size_t tenths = bytes * 10 / (std::size_t{1} << 20);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

Inspection::Inspection oneFinding(Inspection::CheckId check, std::string message) {
    Inspection::Inspection inspection;
    Inspection::Finding finding;
    finding.check = check;
    finding.severity = Inspection::checkInfo(check).severity;
    finding.message = std::move(message);
    inspection.findings.push_back(std::move(finding));
    return inspection;
}

// A broken settings file is told on every document it would apply to, at the
// start: none of its settings apply until it is corrected.
Inspection::Finding configurationFinding(const Inspection::Configuration& configuration) {
    std::string problems;
    for (const std::string& problem : configuration.problems) problems += (problems.empty() ? "" : "; ") + problem;
    Inspection::Finding finding;
    finding.check = Inspection::CheckId::brokenConfiguration;
    finding.severity = Inspection::checkInfo(finding.check).severity;
    finding.message = "the team's settings in " + configuration.path + " are not used until they are corrected: " + problems;
    return finding;
}

}  // namespace

void DocumentStore::opened(const std::string& uri, Clock::time_point now) {
    State& state = documents[uri];
    // Reopening a URI that is still listed must not carry over an old result or arrival number, so
    // the whole state is replaced. The first check is due at once, without the debounce.
    state = State{};
    state.due = now;
    state.kept = analyzer.keepChecks(uri);
}

void DocumentStore::changed(const std::string& uri, Clock::time_point now) {
    const auto found = documents.find(uri);
    if (found == documents.end()) return opened(uri, now);
    // Each change moves the due time back, so a check waits for a pause in typing. With a debounce
    // of 300 ms, changes at 0 and 100 ms lead to one check due at 400 ms. A document not yet
    // listed is treated as just opened.
    found->second.due = now + options.debounce;
}

// A result that arrives after this is dropped, since keep no longer finds the document.
void DocumentStore::closed(const std::string& uri) { documents.erase(uri); }

void DocumentStore::recheckAll(Clock::time_point now) {
    // Raising the count makes results held so far outdated for currentCheck, even though the texts
    // have not changed. The new due time also replaces any debounce still running.
    ++settings;
    for (auto& [uri, state] : documents) state.due = now;
}

std::optional<Clock::time_point> DocumentStore::nextDue() const {
    std::optional<Clock::time_point> first;
    for (const auto& [uri, state] : documents) {
        if (state.due && (!first || *state.due < *first)) first = state.due;
    }
    return first;
}

// Picks the document that has been due longest; on a tie the first one met in the map stays. The
// due time is left in place, so the same document is returned until check clears it.
std::optional<std::string> DocumentStore::dueAt(Clock::time_point now) const {
    const std::string* first = nullptr;
    std::optional<Clock::time_point> firstDue;
    for (const auto& [uri, state] : documents) {
        if (state.due && *state.due <= now && (!firstDue || *state.due < *firstDue)) {
            first = &uri;
            firstDue = state.due;
        }
    }
    if (!first) return std::nullopt;
    return *first;
}

CheckedRevision DocumentStore::check(const std::string& uri) {
    State& state = documents.at(uri);
    // Cleared before the work starts, so a check that throws is not picked again until something
    // makes the document due.
    state.due.reset();
    // The shared pointer holds on to this revision for the whole check, and the result is stamped
    // with its number.
    const std::shared_ptr<const OpenDocument> document = texts.current(uri);
    if (!document) throw std::out_of_range("the document is not open: " + uri);
    // The content is judged only when the text really is the editor's. A document that is out of
    // sync or was not read goes on to analyzeSafely, which reports that state.
    if (!document->outOfSync && document->unreadBytes == 0 && isOtherXml(document->text)) {
        auto idle = std::make_shared<const CheckedDocument>(uri, document->version, document, Inspection::Inspection{}, true);
        return CheckedRevision{document->revision, settings, std::move(idle)};
    }
    Inspection::Inspection inspection = analyzeSafely(document, state.kept.get());
    // A check that read the text as it is (not one of a document too large)
    // answers from the document's own text.
    auto checked = inspection.text == document->text
                       ? std::make_shared<const CheckedDocument>(uri, document->version, document, std::move(inspection))
                       : std::make_shared<const CheckedDocument>(uri, document->version, std::move(inspection));
    return CheckedRevision{document->revision, settings, std::move(checked)};
}

// Gives 0 for a document that is not open.
std::uint64_t DocumentStore::currentRevision(const std::string& uri) const {
    const std::shared_ptr<const OpenDocument> document = texts.current(uri);
    return document ? document->revision : 0;
}

std::shared_ptr<const CheckedDocument> DocumentStore::currentCheck(const std::string& uri) const {
    const auto found = documents.find(uri);
    if (found == documents.end()) return nullptr;
    const CheckedRevision& checked = found->second.checked;
    // Both numbers have to match: a check of the present text made under earlier settings is as
    // outdated as one of an earlier text.
    if (checked.revision != currentRevision(uri) || checked.settings != settings) return nullptr;
    return checked.document;
}

// Unlike currentCheck, this may return a result that later changes have outdated, as long as it
// covers the request's arrival. If the last kept check has arrival number 7, requests 5 and 7 get
// it, and request 8 gets null.
std::shared_ptr<const CheckedDocument> DocumentStore::checkAwaitedBy(const std::string& uri, std::uint64_t arrival) const {
    const auto found = documents.find(uri);
    if (found == documents.end() || arrival > found->second.checkedAtArrival) return nullptr;
    return found->second.checked.document;
}

bool DocumentStore::keep(const std::string& uri, const CheckedRevision& checked, std::uint64_t arrivedBefore) {
    const auto found = documents.find(uri);
    if (found == documents.end()) return false;
    State& state = found->second;
    // Revision decides first, then the settings count. Over a held result of revision 5 and
    // settings 2, revision 5 with settings 3 wins, while revision 4 with any settings, or an equal
    // pair, is dropped.
    const bool newer = checked.revision > state.checked.revision ||
                       (checked.revision == state.checked.revision && checked.settings > state.checked.settings);
    if (!newer) return false;
    state.checked = checked;
    state.checkedAtArrival = arrivedBefore;
    // A result can be stored and still give false, when the text or the settings moved on during
    // the check. It remains available to checkAwaitedBy.
    return checked.revision == currentRevision(uri) && checked.settings == settings;
}

// The client's configuration, else the file the command line would find for the document.
Inspection::Configuration DocumentStore::configurationOf(const std::string& uri) const {
    if (options.teamConfiguration) return *options.teamConfiguration;
    const std::optional<std::string> path = localPathOf(uri);
    // A URI without a local path has no folder to search from, so it gets a default configuration.
    return path ? Inspection::configurationFor(*path) : Inspection::Configuration{};
}

HostValues DocumentStore::hostValuesAt(const std::string& uri, std::string_view text, std::size_t offset) const {
    const auto found = documents.find(uri);
    // A document that is not listed has no kept checks, and the analyzer is given null for them.
    return analyzer.hostValuesAt(text, offset, found != documents.end() ? found->second.kept.get() : nullptr);
}

// Turns the cases that rule out an analysis, and standard exceptions thrown during one, into a
// single finding, so the user sees the reason in the document itself. The cheap tests on the
// document's state come before any configuration is looked up.
Inspection::Inspection DocumentStore::analyzeSafely(const std::shared_ptr<const OpenDocument>& shared, KeptChecks* kept) const {
    const OpenDocument& document = *shared;
    if (document.outOfSync) {
        return oneFinding(Inspection::CheckId::outOfSync,
                          "the server ran out of memory applying a change, so its copy of this document is no longer the "
                          "editor's; it is checked again after the next full-text change, or when the document is reopened");
    }
    if (document.unreadBytes > 0) {
        return oneFinding(Inspection::CheckId::documentTooLarge,
                          "the editor sent this document in a message of " + mebibytes(document.unreadBytes) +
                              ", too large for the language server, which checks documents of up to " +
                              mebibytes(options.maxDocumentBytes) + ": check the file with varnix-inspect --check, or raise --max-document-mib");
    }
    const std::string& text = document.text;
    // A text of exactly the limit is still checked.
    if (text.size() > options.maxDocumentBytes) {
        return oneFinding(Inspection::CheckId::documentTooLarge,
                          "this document is " + mebibytes(text.size()) + "; the language server checks documents of up to " +
                              mebibytes(options.maxDocumentBytes) + ": check the file with varnix-inspect --check");
    }
    // The text as the document holds it, which the kept checks may refer to.
    const std::shared_ptr<const std::string> sharedText(shared, &document.text);
    try {
        const Inspection::Configuration configuration = configurationOf(document.uri);
        if (!configuration.usable()) {
            // The document is still analyzed, with no configuration passed, and the finding about
            // the broken settings goes in front of the others.
            Inspection::Inspection inspection = analyzer.analyzeAgain(sharedText, document.lines, document.uri, nullptr, kept);
            inspection.findings.insert(inspection.findings.begin(), configurationFinding(configuration));
            return inspection;
        }
        return analyzer.analyzeAgain(sharedText, document.lines, document.uri, &configuration, kept);
    } catch (const std::bad_alloc&) {
        return oneFinding(Inspection::CheckId::serverError, "not enough memory to check this document");
    } catch (const std::exception& error) {
        return oneFinding(Inspection::CheckId::serverError,
                          std::string("the document could not be checked: ") + error.what());
    }
}

}  // namespace Varnix::LanguageServer
