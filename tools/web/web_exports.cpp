// The module's C interface, which the page's worker calls. Every call answers
// through the buffers below (valid until the next call) and a status; nothing
// thrown leaves a call: memory running out is kOutOfMemory, and the page keeps
// its document. One call at a time: the worker is one thread.
#include <cstddef>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "features/completion_context.h"
#include "features/completion_suggestions.h"
#include "findings_delta.h"
#include "page_view.h"
#include "report_output.h"
#include "sarif_report.h"
#include "varnix_inspection/configuration.h"
#include "varnix_inspection/fix_engine.h"
#include "varnix_inspection/incremental_inspection.h"
#include "varnix_inspection/inspection.h"
#include "varnix_output/json_text.h"

namespace {

using nlohmann::json;
using Varnix::Inspect::FileReport;
namespace Inspection = Varnix::Inspection;

constexpr int kAnswered = 0;
constexpr int kOutOfMemory = 1;
constexpr int kBadConfiguration = 2;  // the notes say what is wrong in it
constexpr int kNoSession = 3;
constexpr int kBadEdit = 4;  // a range outside the session's text

// What a call passes in its `flags`.
enum Flags : int {
    kEditorText = 1,  // the bytes are the editor's text, UTF-8 whatever the declaration says
    kSarif = 2,       // the answer is a SARIF log instead of the JSON report
    kPageView = 4,    // also the page's view (notes) and the text the parser read (text)
    kFindingsOnly = 8,  // no read-back of the host's view and no value spans, as varnix-inspect --check
    kEveryFinding = 16,  // a session's answer tells every finding, not what changed
};

struct Answers {
    std::string answer, notes, text;
    void clear() {
        answer.clear();
        notes.clear();
        text.clear();
        answer.shrink_to_fit();
        notes.shrink_to_fit();
        text.shrink_to_fit();
    }
};
Answers answers;

// An open document: its text as the editor has it, with the editor's changes
// applied here, so a keystroke copies no more than itself into the module; and
// the findings the page was last told, which the next answer tells it the
// change of.
struct Session {
    explicit Session(const Inspection::InspectOptions& options) : inspector(options) {}
    Inspection::IncrementalInspector inspector;
    std::string text;
    Inspection::Inspection told;
    bool toldKnown = false;  // false: the next answer tells every finding
};

std::map<int, std::unique_ptr<Session>> sessions;
int nextSession = 1;

Session* sessionOf(int session) {
    const auto found = sessions.find(session);
    return found == sessions.end() ? nullptr : found->second.get();
}

std::string_view bytesOf(const char* data, std::size_t size) { return {data ? data : "", data ? size : 0}; }

// The team's configuration as given (empty: none). Its problems, if any, are
// the notes, and nothing of it applies, as on the command line.
Inspection::Configuration configurationOf(std::string_view text) {
    if (text.empty()) return {};
    return Inspection::parseConfiguration(text, Inspection::kConfigurationName);
}

int refuseConfiguration(const Inspection::Configuration& configuration) {
    answers.notes = Varnix::Output::jsonText({{"configurationProblems", configuration.problems}});
    return kBadConfiguration;
}

Inspection::InspectOptions inspectOptions(const char* name, int flags) {
    Inspection::InspectOptions options;
    options.name = name ? name : "-";
    options.hostView = (flags & (kSarif | kFindingsOnly)) == 0;
    options.valueSpans = (flags & kPageView) != 0 && (flags & kFindingsOnly) == 0;
    options.unicodeText = (flags & kEditorText) != 0;
    return options;
}

std::string reportOf(const FileReport& report, int flags) {
    std::string text;
    const Varnix::Inspect::ReportWriter write = [&text](std::string_view piece) { text.append(piece); };
    if ((flags & kSarif) == 0) {
        Varnix::Inspect::writeJsonReport(report, write);
        return text;
    }
    Varnix::Inspect::SarifLog log(write);
    log.add(report);
    log.finish();
    return text;
}

json noticesJson(const std::vector<Inspection::FixNotice>& notices) {
    json list = json::array();
    for (const auto& notice : notices) {
        list.push_back({{"check", notice.check},
                        {"title", notice.title},
                        {"line", notice.at.line},
                        {"column", notice.at.character},
                        {"reason", notice.reason}});
    }
    return list;
}

// A session's answer: how its findings changed since the last answer (see
// findings_delta.h), or all of them ("whole"), and the report's counts.
std::string sessionAnswer(const FileReport& report, const Varnix::Web::FindingsDelta& delta, bool whole, bool reused) {
    const Inspection::Inspection& now = report.inspection;
    std::string text = "{\"whole\":";
    text += whole ? "true" : "false";
    text += ",\"keep\":" + std::to_string(delta.keep) + ",\"drop\":" + std::to_string(delta.drop) + ",\"shift\":[" +
            std::to_string(delta.offsetShift) + "," + std::to_string(delta.lineShift) + "],\"insert\":[";
    for (std::size_t index = delta.insertBegin; index < delta.insertEnd; ++index) {
        if (index > delta.insertBegin) text += ',';
        text += Varnix::Inspect::findingJsonText(now, now.findings[index]);
    }
    text += "],\"summary\":" + Varnix::Output::jsonText({{"errors", report.count(Inspection::Severity::error)},
                                                         {"warnings", report.count(Inspection::Severity::warning)},
                                                         {"notes", report.count(Inspection::Severity::note)}});
    text += reused ? ",\"reused\":true}" : ",\"reused\":false}";
    return text;
}

json suggestionJson(const Varnix::LanguageServer::Suggestion& suggestion) {
    return {{"label", suggestion.label},
            {"insert", suggestion.insert},
            {"detail", suggestion.detail},
            {"documentation", suggestion.documentation},
            {"kind", static_cast<int>(suggestion.kind)}};
}

template <typename Call>
int guarded(Call&& call) {
    answers.clear();
    try {
        return call();
    } catch (const std::bad_alloc&) {
        answers.clear();
        return kOutOfMemory;
    }
}

}  // namespace

extern "C" {

const char* varnix_answer() { return answers.answer.data(); }
std::size_t varnix_answer_size() { return answers.answer.size(); }
const char* varnix_notes() { return answers.notes.data(); }
std::size_t varnix_notes_size() { return answers.notes.size(); }
const char* varnix_text() { return answers.text.data(); }
std::size_t varnix_text_size() { return answers.text.size(); }

// The report of a document, as varnix-inspect --format json (or sarif) writes it
// for a file of that name beside that configuration.
int varnix_inspect(const char* bytes, std::size_t size, const char* name, const char* configuration,
                   std::size_t configurationSize, int flags) {
    return guarded([&] {
        FileReport report;
        report.path = name ? name : "-";
        report.configuration = configurationOf(bytesOf(configuration, configurationSize));
        if (!report.configuration.usable()) return refuseConfiguration(report.configuration);
        report.inspection = Inspection::inspectDocument(bytesOf(bytes, size), inspectOptions(name, flags));
        Inspection::applyConfiguration(report.configuration, report.inspection);
        answers.answer = reportOf(report, flags);
        if (flags & kPageView) {
            answers.notes = Varnix::Web::pageView(report.inspection);
            answers.text = report.inspection.text;
        }
        return kAnswered;
    });
}

// The fixes applied as varnix-inspect --fix applies them: the answer is the
// fixed document's bytes, the notes what was applied and what was not, and why.
int varnix_fix(const char* bytes, std::size_t size, const char* name, const char* configuration,
               std::size_t configurationSize, int flags) {
    return guarded([&] {
        const Inspection::Configuration settings = configurationOf(bytesOf(configuration, configurationSize));
        if (!settings.usable()) return refuseConfiguration(settings);
        Inspection::FixOptions options;
        options.configuration = &settings;
        options.inspect.name = name ? name : "-";
        options.inspect.hostView = false;
        options.inspect.unicodeText = (flags & kEditorText) != 0;
        Inspection::FixOutcome outcome = Inspection::fixDocument(bytesOf(bytes, size), options);
        answers.notes = Varnix::Output::jsonText(
            {{"applied", noticesJson(outcome.applied)}, {"refused", noticesJson(outcome.refused)}});
        answers.answer = std::move(outcome.bytes);
        return kAnswered;
    });
}

// One open document, checked again after each change with only its changed
// presets loaded again. Answers 0 when memory ran out.
int varnix_session_open() {
    try {
        Inspection::InspectOptions options;
        options.hostView = false;
        options.valueSpans = false;
        options.unicodeText = true;
        sessions.emplace(nextSession, std::make_unique<Session>(options));
        return nextSession++;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void varnix_session_close(int session) { sessions.erase(session); }

// The editor's whole text (UTF-8).
int varnix_session_text(int session, const char* text, std::size_t size) {
    return guarded([&] {
        Session* open = sessionOf(session);
        if (!open) return kNoSession;
        open->text.assign(bytesOf(text, size));
        return kAnswered;
    });
}

// One change of the editor's text: bytes [from, to) replaced by `inserted`.
int varnix_session_edit(int session, std::size_t from, std::size_t to, const char* inserted, std::size_t size) {
    return guarded([&] {
        Session* open = sessionOf(session);
        if (!open) return kNoSession;
        if (from > to || to > open->text.size()) return kBadEdit;
        open->text.replace(from, to - from, bytesOf(inserted, size));
        return kAnswered;
    });
}

// The session's text checked: the answer tells how its findings changed since
// the last answer (sessionAnswer), without the host's view, which varnix_inspect gives.
int varnix_session_check(int session, const char* name, const char* configuration, std::size_t configurationSize,
                         int flags) {
    Session* open = sessionOf(session);
    if (!open) return kNoSession;
    const bool whole = !open->toldKnown || (flags & kEveryFinding) != 0;
    open->toldKnown = false;  // until this answer is made
    return guarded([&] {
        FileReport report;
        report.path = name ? name : "-";
        report.configuration = configurationOf(bytesOf(configuration, configurationSize));
        if (!report.configuration.usable()) return refuseConfiguration(report.configuration);
        report.inspection = open->inspector.inspect(open->text);
        Inspection::applyConfiguration(report.configuration, report.inspection);
        Varnix::Web::FindingsDelta delta;
        delta.insertEnd = report.inspection.findings.size();
        if (!whole) delta = Varnix::Web::findingsDelta(open->told, report.inspection);
        answers.answer = sessionAnswer(report, delta, whole, open->inspector.reused());
        open->told = std::move(report.inspection);
        open->toldKnown = true;
        return kAnswered;
    });
}

// What may be written at byte `offset` of the editor's text, as the language
// server offers it: [{label, insert, detail, documentation, kind}], each
// replacing the text from "from" to the cursor.
int varnix_complete(const char* text, std::size_t size, std::size_t offset) {
    return guarded([&] {
        const std::string_view document = bytesOf(text, size);
        const auto context = Varnix::LanguageServer::completionContextAt(document, offset);
        Varnix::LanguageServer::SuggestionStyle style;
        json list = json::array();
        for (const auto& suggestion : Varnix::LanguageServer::suggestionsFor(context, style)) {
            list.push_back(suggestionJson(suggestion));
        }
        answers.answer = Varnix::Output::jsonText({{"from", context.wordBegin}, {"suggestions", list}});
        return kAnswered;
    });
}

// Every check with its severity and summary, in the order of the guide.
int varnix_checks() {
    return guarded([&] {
        json list = json::array();
        for (const auto& check : Inspection::checkCatalog()) {
            list.push_back({{"name", check.name},
                            {"severity", Inspection::severityName(check.severity)},
                            {"summary", check.summary}});
        }
        answers.answer = Varnix::Output::jsonText(list);
        return kAnswered;
    });
}

}  // extern "C"
