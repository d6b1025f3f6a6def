/*
 * Renders a report as plain lines of the form FILE:LINE:COLUMN: severity: message [check], one per
 * finding and in the order of the inspection's list. A readable file without findings gives an
 * empty string.
 */
#include "varnix_text/terminal_text.h"
#include "report_output.h"

namespace Varnix::Inspect {

using Varnix::Inspection::Finding;
using Varnix::Inspection::Inspection;

std::string checkLine(const std::string& path, const Inspection& inspection, const Finding& finding) {
    const Varnix::Inspection::LineColumn at = inspection.position(finding.range.begin);
    return Text::oneLineText(path) + ":" + std::to_string(at.line) + ":" + std::to_string(at.character) + ": " +
           Varnix::Inspection::severityName(finding.severity) + ": " + finding.message + " [" + Varnix::Inspection::checkName(finding.check) + "]\n";
}

std::string checkReport(const FileReport& report) {
    // An unread file has no positions, so 1:1 stands in and the line keeps the shape of the
    // others.
    if (!report.readable()) {
        return Text::oneLineText(report.path) + ":1:1: error: " + Text::oneLineText(report.openProblem) + " [unreadable-file]\n";
    }
    std::string out;
    for (const Finding& finding : report.inspection.findings) out += checkLine(report.path, report.inspection, finding);
    return out;
}

}  // namespace Varnix::Inspect
