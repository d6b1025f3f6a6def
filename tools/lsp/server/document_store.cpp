#include "document_store.h"

#include <exception>
#include <new>

#include "../documents/file_uri.h"
#include "../features/other_xml.h"

namespace Varnix::LanguageServer {
namespace {

std::string mebibytes(std::size_t bytes) {
    const std::size_t tenths = bytes * 10 / (std::size_t{1} << 20);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MiB";
}

Analysis oneFinding(std::string check, Severity severity, std::string message) {
    Analysis analysis;
    analysis.findings.push_back(Finding{std::move(check), severity, std::move(message), ByteRange{}, std::nullopt, {}});
    return analysis;
}

}  // namespace

void DocumentStore::open(std::string uri, std::int64_t version, std::string text, Clock::time_point now) {
    State& state = documents[uri];
    state = State{};
    state.document.uri = std::move(uri);
    state.document.version = version;
    state.document.replaceText(std::move(text));
    state.revision = ++lastRevision;
    state.due = now;
}

OpenDocument* DocumentStore::find(const std::string& uri) {
    const auto found = documents.find(uri);
    return found == documents.end() ? nullptr : &found->second.document;
}

void DocumentStore::changed(const std::string& uri, std::int64_t version, Clock::time_point now) {
    State& state = documents.at(uri);
    state.document.version = version;
    state.revision = ++lastRevision;
    state.due = now + options.debounce;
}

bool DocumentStore::close(const std::string& uri) { return documents.erase(uri) > 0; }

void DocumentStore::recheckAll(Clock::time_point now) {
    for (auto& [uri, state] : documents) {
        state.revision = ++lastRevision;
        state.due = now;
    }
}

std::optional<Clock::time_point> DocumentStore::nextDue() const {
    std::optional<Clock::time_point> first;
    for (const auto& [uri, state] : documents) {
        if (state.due && (!first || *state.due < *first)) first = state.due;
    }
    return first;
}

std::optional<std::string> DocumentStore::dueAt(Clock::time_point now) const {
    const State* first = nullptr;
    for (const auto& [uri, state] : documents) {
        if (state.due && *state.due <= now && (!first || *state.due < *first->due)) first = &state;
    }
    if (!first) return std::nullopt;
    return first->document.uri;
}

CheckedRevision DocumentStore::check(const std::string& uri) {
    State& state = documents.at(uri);
    state.due.reset();
    if (isOtherXml(state.document.text)) {
        Analysis idle;
        idle.text = state.document.text;
        auto checked = std::make_shared<const CheckedDocument>(uri, state.document.version, std::move(idle), true);
        return CheckedRevision{state.revision, std::move(checked)};
    }
    auto checked =
        std::make_shared<const CheckedDocument>(uri, state.document.version, analyzeSafely(uri, state.document.text));
    return CheckedRevision{state.revision, std::move(checked)};
}

std::shared_ptr<const CheckedDocument> DocumentStore::currentCheck(const std::string& uri) const {
    const auto found = documents.find(uri);
    if (found == documents.end() || found->second.checked.revision != found->second.revision) return nullptr;
    return found->second.checked.document;
}

bool DocumentStore::keep(const std::string& uri, const CheckedRevision& checked) {
    const auto found = documents.find(uri);
    if (found == documents.end()) return false;
    State& state = found->second;
    if (checked.revision != state.revision || state.checked.revision == checked.revision) return false;
    state.checked = checked;
    return true;
}

// The client's configuration, else the file the command line would find for the document.
Inspection::Configuration DocumentStore::configurationOf(const std::string& uri) const {
    if (options.teamConfiguration) return *options.teamConfiguration;
    const std::optional<std::string> path = localPathOf(uri);
    return path ? Inspection::configurationFor(*path) : Inspection::Configuration{};
}

Analysis DocumentStore::analyzeSafely(const std::string& uri, const std::string& text) const {
    if (text.size() > options.maxDocumentBytes) {
        return oneFinding("document-too-large", Severity::warning,
                          "this document is " + mebibytes(text.size()) + "; the language server checks documents of up to " +
                              mebibytes(options.maxDocumentBytes) + ": check the file with varnix-inspect --check");
    }
    try {
        const Inspection::Configuration configuration = configurationOf(uri);
        return configuration.usable() ? analyzer.analyzeConfigured(text, configuration) : analyzer.analyze(text);
    } catch (const std::bad_alloc&) {
        return oneFinding("server-error", Severity::error, "not enough memory to check this document");
    } catch (const std::exception& error) {
        return oneFinding("server-error", Severity::error, std::string("the document could not be checked: ") + error.what());
    }
}

}  // namespace Varnix::LanguageServer
