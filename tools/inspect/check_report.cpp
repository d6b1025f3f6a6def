#include <algorithm>
#include <string>
#include <vector>

#include "report_output.h"

namespace Inspect {
namespace {

constexpr std::size_t kExcerptReach = 60;

// Byte offsets of the UTF-8 characters of `line`, and its end.
std::vector<std::size_t> characterStarts(const std::string& line) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if ((static_cast<unsigned char>(line[at]) & 0xC0) != 0x80) starts.push_back(at);
    }
    starts.push_back(line.size());
    return starts;
}

}  // namespace

std::string excerptWithCaret(const std::string& line, SourcePosition at, const std::string& indent) {
    const int column = at.column;
    const std::vector<std::size_t> starts = characterStarts(line);
    const std::size_t characters = starts.size() - 1;
    const std::size_t caret = column > 0 ? std::min<std::size_t>(static_cast<std::size_t>(column) - 1, characters) : 0;
    const std::size_t first = caret > kExcerptReach ? caret - kExcerptReach : 0;
    const std::size_t last = std::min(characters, caret + kExcerptReach);
    const std::string lead = first > 0 ? "..." : "";
    std::string excerpt = lead + line.substr(starts[first], starts[last] - starts[first]) + (last < characters ? "..." : "");
    std::string marker(lead.size(), ' ');
    for (std::size_t index = first; index < caret; ++index) marker += line[starts[index]] == '\t' ? '\t' : ' ';
    const std::string number = std::to_string(at.line);
    return indent + number + " | " + excerpt + "\n" + indent + std::string(number.size(), ' ') + " | " + marker + "^\n";
}

std::string checkReport(const FileReport& report) {
    const std::string where = report.path + ":";
    if (!report.openProblem.empty()) return where + " error: " + report.openProblem + "\n";
    if (!report.checks.parsed) {
        const ParseFailure& failure = report.checks.failure;
        return where + std::to_string(failure.at.line) + ":" + std::to_string(failure.at.column) +
               ": error: " + failure.description + "\n" + excerptWithCaret(failure.lineText, failure.at, "  ");
    }
    std::string out;
    for (const Finding& finding : report.checks.findings) {
        out += where + std::to_string(finding.at.line) + ":" + std::to_string(finding.at.column) + ": " +
               finding.check + ": " + finding.message + "\n";
    }
    if (!report.loaded()) {
        out += where + " error: the library could not load the file";
        for (const LogRecord& record : report.host.log) {
            if (record.severity <= FileReport::kErrorSeverity) out += ": " + record.text;
        }
        out += "\n";
    }
    return out;
}

}  // namespace Inspect
