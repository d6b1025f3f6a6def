/*
 * Builds the log as JSON text in pieces: start() writes the opening and the rule table, add() the
 * results, finish() the closing brackets. The outer envelope is hand-written string literals and
 * nlohmann::json makes the objects inside it, so the literals of these methods have to balance as
 * a whole. Problems belong after the results array, so they wait as finished JSON text in
 * `notifications` until finish(). Calls of add() and addProblem() may come in any order, followed
 * by one finish(); each of the three runs start() first.
 */
#include "sarif_report.h"

#include <new>
#include <utility>
#include <nlohmann/json.hpp>

#include "automation_details.h"
#include "baseline.h"
#include "varnix_inspection/finding_fingerprints.h"
#include "varnix_output/json_text.h"
#include "varnix_text/path_uri.h"

namespace Varnix::Inspect {

using nlohmann::json;
using Varnix::Inspection::CheckInfo;
using Varnix::Inspection::Finding;
using Varnix::Inspection::Inspection;
using Varnix::Inspection::LineColumn;

namespace {

const char* kToolVersion = VARNIX_INSPECT_VERSION;

// "split-value" -> "SplitValue", the form code-scanning services show as a rule's name.
std::string ruleName(const char* check) {
    std::string name;
    // Set at the start and after each hyphen, which is itself dropped; the next character uses it
    // up, and only a to z change. "not-utf8" becomes "NotUtf8".
    bool upper = true;
    for (const char* c = check; *c; ++c) {
        if (*c == '-') {
            upper = true;
            continue;
        }
        name += upper && *c >= 'a' && *c <= 'z' ? static_cast<char>(*c - 'a' + 'A') : *c;
        upper = false;
    }
    return name;
}

// The published guide's address, from the build (VARNIX_GUIDE_URL); empty when
// none was given. A log is read on other machines, by code-scanning services:
// it never names a path of the machine that wrote it.
const char* kGuideUrl = VARNIX_GUIDE_URL;

// The rule's help in the log itself, so that a page showing the rule shows it
// without the guide; `helpUri` links the check's section when the guide is published.
json ruleOf(const CheckInfo& check) {
    const std::string help = std::string(check.summary) + " The section " + check.name +
                             " of inspect.md, the guide shipped with varnix-inspect, says more.";
    // The severity words serve directly as SARIF levels, since "error", "warning" and "note" are
    // spelled the same there. A further severity would need a mapping here and in resultOf.
    json rule = {{"id", check.name},
                 {"name", ruleName(check.name)},
                 {"shortDescription", {{"text", check.summary}}},
                 {"fullDescription", {{"text", check.summary}}},
                 {"help", {{"text", help}, {"markdown", "**" + std::string(check.name) + "**: " + help}}},
                 {"defaultConfiguration", {{"level", Varnix::Inspection::severityName(check.severity)}}},
                 {"properties", {{"fixes", Varnix::Inspection::fixCertaintyName(check.fix)}}}};
    // The check's name is the fragment, so the guide needs an anchor spelled exactly like it.
    if (*kGuideUrl != '\0') rule["helpUri"] = std::string(kGuideUrl) + "#" + check.name;
    return rule;
}

json rules() {
    json list = json::array();
    for (const CheckInfo& check : Varnix::Inspection::checkCatalog()) list.push_back(ruleOf(check));
    return list;
}

// A result points at its rule by position in the driver's rules array. This is the catalog
// position, because rules() walks the same list; filtering or sorting only one of them would
// attach results to the wrong rules.
std::size_t ruleIndex(Varnix::Inspection::CheckId check) {
    const auto& catalog = Varnix::Inspection::checkCatalog();
    for (std::size_t index = 0; index < catalog.size(); ++index) {
        if (check == catalog[index].id) return index;
    }
    return 0;
}

json regionOf(const Inspection& inspection, Varnix::Inspection::TextRange range) {
    const LineColumn start = inspection.position(range.begin);
    // A range that ends before it begins becomes an empty region at its beginning: 10 to 4 is
    // treated as 10 to 10.
    const LineColumn end = inspection.position(std::max(range.end, range.begin));
    return {{"startLine", start.line},
            {"startColumn", start.character},
            {"endLine", end.line},
            {"endColumn", end.character}};
}

json locationOf(const std::string& uri, json region) {
    json physical = {{"artifactLocation", {{"uri", uri}}}};
    // A null region leaves the member out, so the location names the whole file; addProblem passes
    // nullptr for this.
    if (!region.is_null()) physical["region"] = std::move(region);
    return {{"physicalLocation", physical}};
}

json resultOf(const std::string& uri, const Inspection& inspection, const Finding& finding,
             const std::string& fingerprint) {
    json result = {{"ruleId", Varnix::Inspection::checkName(finding.check)},
                   {"partialFingerprints", {{kFingerprintKey, fingerprint}}},
                   {"ruleIndex", ruleIndex(finding.check)},
                   {"level", Varnix::Inspection::severityName(finding.severity)},
                   {"message", {{"text", finding.message}}},
                   {"locations", json::array({locationOf(uri, regionOf(inspection, finding.range))})}};
    // Services apply a result's fixes without a second look: only the certain ones
    // are given (a suggestion is in the message).
    if (finding.fix && finding.fix->certain()) {
        // One shape covers all edits: an empty range makes the replacement an insertion, and an
        // empty replacement text makes it a deletion.
        const json replacement = {{"deletedRegion", regionOf(inspection, finding.fix->range)},
                                  {"insertedContent", {{"text", finding.fix->replacement}}}};
        // json::array is spelled out because nlohmann may otherwise read a braced list as an
        // object, while SARIF wants arrays here even for one element.
        result["fixes"] = json::array(
            {{{"description", {{"text", finding.fix->title}}},
              {"artifactChanges",
               json::array({{{"artifactLocation", {{"uri", uri}}}, {"replacements", json::array({replacement})}}})}}});
    }
    return result;
}

}  // namespace

SarifLog::SarifLog(ReportWriter writer) : write(std::move(writer)) {}

void SarifLog::start() {
    // Lets every public method call start() without asking which came first; the opening is
    // written once.
    if (started) return;
    json driver = {{"name", "varnix-inspect"},
                   {"fullName", std::string("varnix-inspect ") + kToolVersion},
                   {"version", kToolVersion},
                   {"semanticVersion", kToolVersion},
                   {"rules", rules()}};
    if (*kGuideUrl != '\0') driver["informationUri"] = kGuideUrl;
    // Leaves the runs array and its one run open; finish() closes both.
    write("{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"runs\":[{\"automationDetails\":");
    write(Output::jsonText(automationDetails()));
    // Names the unit of the columns in every region. It has to agree with what LineColumn counts,
    // or a reader that trusts it misplaces regions after characters beyond the 16-bit range.
    write(",\"columnKind\":\"unicodeCodePoints\",\"tool\":");
    write(Output::jsonText(json{{"driver", driver}}));
    write(",\"results\":[");
    started = true;
}

bool SarifLog::add(const FileReport& report) {
    start();
    if (!report.readable()) {
        addProblem(report.path, report.openProblem);
        // An unreadable file is still a complete answer, so this is true; false is kept for memory
        // running out.
        return true;
    }
    const std::string uri = Text::pathUri(report.path);
    try {
        // Made for the whole file before the loop and matched to the findings by index.
        const std::vector<std::string> fingerprints = Varnix::Inspection::findingFingerprints(report.inspection);
        for (std::size_t index = 0; index < report.inspection.findings.size(); ++index) {
            json result = resultOf(uri, report.inspection, report.inspection.findings[index], fingerprints[index]);
            // An empty `unchanged` leaves the state out of the result. Otherwise it is read by the
            // finding's index and needs an entry for each finding.
            if (!report.unchanged.empty()) result["baselineState"] = report.unchanged[index] ? "unchanged" : "new";
            // The text is complete before the comma goes out. If memory runs out while it is made,
            // no comma is left dangling and the array can still be closed.
            const std::string text = Output::jsonText(result);
            // The flag belongs to the log, not to the file, so the comma also stands between the
            // last result of one file and the first of the next.
            write(firstResult ? "" : ",");
            write(text);
            firstResult = false;
        }
    } catch (const std::bad_alloc&) {
        addProblem(report.path, "memory ran out while writing the results of this file: only the first ones are in the log");
        return false;
    }
    return true;
}

void SarifLog::addProblem(const std::string& path, const std::string& problem) {
    start();
    // Turned into text at once, so finish() only has to copy it out.
    notifications.push_back(Output::jsonText({{"level", "error"},
                                              {"message", {{"text", problem}}},
                                              {"locations", json::array({locationOf(Text::pathUri(path), nullptr)})}}));
}

void SarifLog::finish() {
    start();
    write("],\"invocations\":[{\"executionSuccessful\":");
    // A single notification, from any file, makes the whole run unsuccessful.
    write(notifications.empty() ? "true" : "false");
    write(",\"toolExecutionNotifications\":[");
    for (std::size_t index = 0; index < notifications.size(); ++index) {
        write(index == 0 ? "" : ",");
        write(notifications[index]);
    }
    // Closes, in order, the notifications, the invocation, the invocations array, the run and the
    // runs array; the version follows as the last member of the log.
    write("]}]}],\"version\":\"2.1.0\"}\n");
}

}  // namespace Varnix::Inspect
