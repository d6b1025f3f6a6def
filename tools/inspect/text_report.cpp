#include <cstdint>

#include "item_value.h"
#include "quoted_text.h"
#include "report_output.h"

namespace Inspect {
namespace {

constexpr std::size_t kLabelWidth = 17;
constexpr std::size_t kKeyWidth = 21;

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string field(const std::string& label, const std::string& value) {
    return "  " + padded(label, kLabelWidth) + value + "\n";
}

std::string streamFlagsText(uint32_t flags) {
    std::string kinds;
    if (flags & 1u) kinds = "audio";
    if (flags & 2u) kinds += kinds.empty() ? "video" : ", video";
    return std::to_string(flags) + " (" + (kinds.empty() ? "no streams" : kinds) + ")";
}

std::string parameters(const std::string& label, const std::vector<Parameter>& items) {
    if (items.empty()) return field(label, "none");
    std::string out;
    for (std::size_t index = 0; index < items.size(); ++index) {
        out += field(index == 0 ? label : "", padded(items[index].key, kKeyWidth) + displayValue(items[index]));
    }
    return out;
}

std::string presetSection(const PresetView& preset, std::size_t index, const FileReport& report) {
    std::string out = "preset " + std::to_string(index);
    const std::vector<SourcePosition>& positions = report.checks.presetPositions;
    if (index < positions.size() && positions[index].line) out += ", line " + std::to_string(positions[index].line);
    out += "\n";
    out += field("name", quotedExcerpt(preset.name));
    out += field("category", quotedExcerpt(preset.category));
    out += field("id", quotedExcerpt(preset.id));
    out += field("extension", quotedExcerpt(preset.extension));
    out += field("rank", std::to_string(preset.rank));
    out += field("description", quotedExcerpt(preset.description));
    out += field("streams", streamFlagsText(preset.streamFlags));
    out += parameters("container", preset.container);
    out += parameters("audio", preset.audio);
    out += parameters("video", preset.video);
    return out;
}

std::string headerSection(const HeaderView& header) {
    return "header\n" + field("version", quotedExcerpt(header.version)) +
           field("categories", quotedExcerpt(header.categories)) +
           field("defaultPreset", std::to_string(header.defaultPreset)) +
           field("defaultCategory", quotedExcerpt(header.defaultCategory));
}

std::string logSection(const std::vector<LogRecord>& log) {
    std::string out = "log\n";
    if (log.empty()) out += "  none\n";
    for (const LogRecord& record : log) out += "  " + padded(severityName(record.severity), 9) + record.text + "\n";
    return out;
}

std::string parseErrorSection(const ParseFailure& failure) {
    return "parse error at line " + std::to_string(failure.at.line) + ", column " + std::to_string(failure.at.column) +
           " (offset " + std::to_string(failure.offset) + "): " + failure.description + "\n" +
           excerptWithCaret(failure.lineText, failure.at, "  ");
}

std::string warningsSection(const FileReport& report) {
    std::string out = "warnings\n";
    if (!report.openProblem.empty()) return out + "  not checked: the file cannot be read\n";
    if (!report.checks.parsed) return out + "  not checked: the document is not well-formed\n";
    if (report.checks.findings.empty()) out += "  none\n";
    for (const Finding& finding : report.checks.findings) {
        out += "  line " + std::to_string(finding.at.line) + ", column " + std::to_string(finding.at.column) + ": " +
               finding.check + ": " + finding.message + "\n";
    }
    return out;
}

std::string counted(int count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace

const char* severityName(int32_t severity) {
    switch (severity) {
        case 3: return "error";
        case 4: return "warning";
        default: return severity < 3 ? "critical" : "info";
    }
}

std::string textReport(const FileReport& report) {
    std::string out = "file: " + report.path + "\n";
    if (report.loaded()) {
        out += "loaded: yes\n";
        out += headerSection(report.host.header);
        for (std::size_t index = 0; index < report.host.presets.size(); ++index) {
            out += presetSection(report.host.presets[index], index, report);
        }
    } else {
        out += "loaded: no, loadPresetCollection returned " + std::to_string(report.host.result) + "\n";
        if (!report.openProblem.empty()) out += "  " + report.openProblem + "\n";
    }
    out += logSection(report.host.log);
    if (report.openProblem.empty() && !report.checks.parsed) out += parseErrorSection(report.checks.failure);
    out += warningsSection(report);
    out += "summary: " + counted(static_cast<int>(report.host.presets.size()), "preset", "presets") + ", " +
           counted(report.warningCount(), "warning", "warnings") + ", " +
           counted(report.errorCount(), "error", "errors") + "\n";
    return out;
}

}  // namespace Inspect
