/*
 * Reads one input, lets the inspection core fix it in memory, then either renders the change as a
 * diff or replaces the file, and reports on the document that results. The order matters: whether
 * the write succeeded decides both how the applied fixes are worded and which inspection goes into
 * the report.
 */
#include "file_fix.h"

#include "varnix_inspection/fix_engine.h"
#include "input/read_input.h"
#include "varnix_output/file_replacement.h"
#include "varnix_text/terminal_text.h"
#include "unified_diff.h"

namespace Varnix::Inspect {
namespace {

std::string noticeLine(const std::string& path, const Varnix::Inspection::FixNotice& notice) {
    const std::string where = Text::oneLineText(path) + ":" + std::to_string(notice.at.line) + ":" +
                              std::to_string(notice.at.character) + ": ";
    // An empty reason is what marks a notice as a fix that was made; fixFile relies on this when a
    // write fails.
    if (notice.reason.empty()) return where + "fixed: " + Text::oneLineText(notice.title) + " [" + Varnix::Inspection::checkName(notice.check) + "]\n";
    return where + "not fixed: " + Text::oneLineText(notice.title) + " [" + Varnix::Inspection::checkName(notice.check) + "]: " + notice.reason + "\n";
}

}  // namespace

FileFix fixFile(const std::string& path, const Options& options) {
    FileFix fix;
    fix.report.path = path;
    const Input input = path == "-" ? readStandardInput(options.limits) : readInputFile(path, options.limits);
    if (!input.read()) {
        fix.report.openProblem = input.problem;
        return fix;
    }
    Varnix::Inspection::InspectOptions inspectOptions;
    inspectOptions.name = path;
    inspectOptions.hostView = options.mode == OutputMode::Text || options.mode == OutputMode::Json;
    fix.report.configuration = Varnix::Inspection::configurationFor(path);
    if (!fix.report.configuration.usable()) {
        // Which fixes the team wants is not known: nothing is written.
        fix.notices = Text::oneLineText(path) + ": not fixed: the team's settings in " +
                      Text::oneLineText(fix.report.configuration.path) + " are broken\n";
        // The untouched bytes are still inspected, so the report has its findings although no fix
        // is tried.
        fix.report.inspection = Varnix::Inspection::inspectDocument(input.bytes, inspectOptions);
        return fix;
    }
    Varnix::Inspection::FixOptions fixOptions;
    fixOptions.configuration = &fix.report.configuration;
    fixOptions.suggestions = options.fixSuggestions;
    fixOptions.inspect = inspectOptions;
    Varnix::Inspection::FixOutcome outcome = Varnix::Inspection::fixDocument(input.bytes, fixOptions);
    if (options.diff) {
        fix.diff = unifiedDiff(outcome.textBefore, outcome.textAfter, patchName(path));
    } else if (outcome.changed()) {
        // The bytes read at the start go along with the new ones, so that the replacement can tell
        // whether the file still holds them.
        fix.writeProblem = Output::replaceFileBytes(path, input.bytes, outcome.bytes).problem;
    }
    // A file that could not be written keeps its mistakes: no fix is told as made,
    // and the report is of the file as it is.
    const bool written = fix.writeProblem.empty();
    for (auto& notice : outcome.applied) {
        // Giving the notice a reason turns its line from "fixed" into "not fixed".
        if (!written) notice.reason = "the file could not be written";
        fix.notices += noticeLine(path, notice);
    }
    for (const auto& notice : outcome.refused) fix.notices += noticeLine(path, notice);
    // After a failed write, outcome.after would describe a text that is not on disk, so the
    // original bytes are inspected instead.
    fix.report.inspection = written ? std::move(outcome.after)
                                    : Varnix::Inspection::inspectDocument(input.bytes, inspectOptions);
    // Comes after the choice above, so the team's settings apply to whichever inspection was
    // taken.
    Varnix::Inspection::applyConfiguration(fix.report.configuration, fix.report.inspection);
    return fix;
}

}  // namespace Varnix::Inspect
