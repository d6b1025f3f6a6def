#include "file_inspection.h"

#include "input/read_input.h"
#include "varnix_text/terminal_text.h"
#include "report_output.h"

namespace Varnix::Inspect {

FileReport inspectFile(const std::string& path, const InputLimits& limits, OutputMode mode) {
    FileReport report;
    report.path = path;
    const Input input = path == "-" ? readStandardInput(limits) : readInputFile(path, limits);
    if (!input.read()) {
        report.openProblem = input.problem;
        return report;
    }
    Varnix::Inspection::InspectOptions options;
    options.name = path;
    // --check and SARIF show only findings: no read-back of the host's view, no hover values.
    options.hostView = mode == OutputMode::Text || mode == OutputMode::Json;
    options.valueSpans = false;
    report.inspection = Varnix::Inspection::inspectDocument(input.bytes, options);
    report.configuration = Varnix::Inspection::configurationFor(path);
    Varnix::Inspection::applyConfiguration(report.configuration, report.inspection);
    return report;
}

FileReport notInspected(const std::string& path, const std::string& why) {
    FileReport report;
    report.path = path;
    report.openProblem = "not inspected: " + why + "; the other files are inspected all the same";
    return report;
}

std::string renderReport(const FileReport& report, OutputMode mode) {
    switch (mode) {
        case OutputMode::Json: return jsonReport(report);
        case OutputMode::Check: return Text::terminalText(checkReport(report));
        case OutputMode::Sarif:
        case OutputMode::Text: break;
    }
    // The renderers escape what they take from the file; this pass makes sure
    // that nothing else reaches a terminal raw either.
    return Text::terminalText(textReport(report));
}

}  // namespace Varnix::Inspect
