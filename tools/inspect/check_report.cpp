#include "output/terminal_text.h"
#include "report_output.h"

namespace Inspect {

using Varnix::Inspect::Finding;
using Varnix::Inspect::Inspection;

std::string checkLine(const std::string& path, const Inspection& inspection, const Finding& finding) {
    const Varnix::Inspect::LineColumn at = inspection.position(finding.range.begin);
    return oneLineText(path) + ":" + std::to_string(at.line) + ":" + std::to_string(at.character) + ": " +
           Varnix::Inspect::severityName(finding.severity) + ": " + finding.message + " [" + finding.check + "]\n";
}

std::string checkReport(const FileReport& report) {
    if (!report.readable()) {
        return oneLineText(report.path) + ":1:1: error: " + oneLineText(report.openProblem) + " [unreadable-file]\n";
    }
    std::string out;
    for (const Finding& finding : report.inspection.findings) out += checkLine(report.path, report.inspection, finding);
    return out;
}

}  // namespace Inspect
