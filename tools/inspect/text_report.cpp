/*
 * Renders one FileReport as plain text for a person to read. textReport puts the sections together
 * in a fixed order: file and load state, header and presets, log, parse error, findings, summary.
 * Each section function returns finished lines ending in a newline, so sections join without
 * separators and can be left out singly. Nothing is shared between them but the constants below;
 * byte offsets become lines and columns through the Inspection they are given.
 */
#include <cstdint>

#include "varnix/records.h"
#include "varnix_inspection/value_display.h"
#include "varnix_text/terminal_text.h"
#include "report_output.h"

namespace Varnix::Inspect {
namespace {

using Varnix::Inspection::Finding;
using Varnix::Inspection::HeaderView;
using Varnix::Inspection::Inspection;
using Varnix::Inspection::LineColumn;
using Varnix::Inspection::LogRecord;
using Varnix::Inspection::Parameter;
using Varnix::Inspection::PresetView;
using Varnix::Inspection::Severity;

// Values start in one column, after two spaces of indent and this width. The longest label,
// "defaultCategory", has 15 characters, which leaves a gap of two.
constexpr std::size_t kLabelWidth = 17;
constexpr std::size_t kKeyWidth = 21;
// Characters kept on each side of the caret, counted before escaping, so an excerpt holds at most
// 120 of them and may be wider once escaped.
constexpr std::size_t kExcerptReach = 60;

// Never cuts: text as long as the width or longer comes back unchanged. The width counts bytes.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string field(const std::string& label, const std::string& value) {
    return "  " + padded(label, kLabelWidth) + value + "\n";
}

std::string streamFlagsText(uint32_t flags) {
    std::string kinds;
    if (flags & Varnix::STREAM_AUDIO) kinds = "audio";
    if (flags & Varnix::STREAM_VIDEO) kinds += kinds.empty() ? "video" : ", video";
    // The number stays in front of the words, so bits other than the two named here remain
    // visible. With neither of them set the words are "no streams".
    return std::to_string(flags) + " (" + (kinds.empty() ? "no streams" : kinds) + ")";
}

std::string parameters(const std::string& label, const std::vector<Parameter>& items) {
    if (items.empty()) return field(label, "none");
    std::string out;
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Only the first row carries the label; the others pass an empty one, which field() pads
        // to the same width, so the keys stay in one column.
        out += field(index == 0 ? label : "",
                     padded(items[index].key, kKeyWidth) + Varnix::Inspection::displayValue(items[index]));
    }
    return out;
}

// `index` ties the preset as loaded to the preset at the same place in `inspection.presets`, which
// knows its range in the file.
std::string presetSection(const PresetView& preset, std::size_t index, const Inspection& inspection) {
    std::string out = "preset " + std::to_string(index);
    // The two lists may differ in length; a preset without a counterpart is shown without its
    // line.
    if (index < inspection.presets.size()) {
        out += ", line " + std::to_string(inspection.position(inspection.presets[index].range.begin).line);
    }
    out += "\n";
    out += field("name", Text::quotedValue(preset.name));
    out += field("category", Text::quotedValue(preset.category));
    out += field("id", Text::quotedValue(preset.id));
    out += field("extension", Text::quotedValue(preset.extension));
    out += field("rank", std::to_string(preset.rank));
    out += field("description", Text::quotedValue(preset.description));
    out += field("streams", streamFlagsText(preset.streamFlags));
    out += parameters("container", preset.container);
    out += parameters("audio", preset.audio);
    out += parameters("video", preset.video);
    return out;
}

std::string headerSection(const HeaderView& header) {
    return "header\n" + field("version", Text::quotedValue(header.version)) +
           field("categories", Text::quotedValue(header.categories)) +
           field("defaultPreset", std::to_string(header.defaultPreset)) +
           field("defaultCategory", Text::quotedValue(header.defaultCategory));
}

std::string logSection(const std::vector<LogRecord>& log) {
    std::string out = "log\n";
    if (log.empty()) out += "  none\n";
    for (const LogRecord& record : log) {
        out += "  " + padded(Varnix::Inspection::logSeverityName(record.severity), 9) + Text::shortenedLine(record.text) + "\n";
    }
    return out;
}

// Characters a terminal shows for an escaped text: every byte but UTF-8 continuations.
std::size_t shownWidth(const std::string& escaped) {
    std::size_t width = 0;
    // UTF-8 continuation bytes have 10 as their top two bits. In the two-byte letter C3 A9 the
    // first byte counts and the second does not, which gives a width of 1.
    for (const char c : escaped) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return width;
}

// The offending line, cut to a window around the column, and a caret line.
std::string excerptWithCaret(std::string_view line, LineColumn at) {
    std::vector<std::size_t> starts;
    for (std::size_t offset = 0; offset < line.size(); ++offset) {
        if ((static_cast<unsigned char>(line[offset]) & 0xC0) != 0x80) starts.push_back(offset);
    }
    // One entry past the last character, so that starts[index + 1] is the end of any character,
    // the last one included.
    starts.push_back(line.size());
    const std::size_t characters = starts.size() - 1;
    // The column counts from 1, the caret from 0. It is capped at the line's length, so a column
    // past the end puts the caret just after the last character; on an empty line it is 0.
    const std::size_t caret = std::min<std::size_t>(at.character - 1, characters);
    // Compared before subtracting, since the unsigned difference would wrap near the start of the
    // line. In a line of 200 characters, column 101 gives caret 100 and the window 40 to 160, with
    // dots on both sides.
    const std::size_t first = caret > kExcerptReach ? caret - kExcerptReach : 0;
    const std::size_t last = std::min(characters, caret + kExcerptReach);
    const std::string lead = first > 0 ? "..." : "";
    // Each character escaped on its own, so the caret stands under the escape that shows it.
    std::string excerpt = lead, marker(lead.size(), ' ');
    for (std::size_t index = first; index < last; ++index) {
        const std::string shown = Text::oneLineText(line.substr(starts[index], starts[index + 1] - starts[index]));
        excerpt += shown;
        // Only characters before the caret move it, each by the width of its escaped form: one
        // shown as a two-column escape adds two spaces. The marker already begins with blanks for
        // the leading dots.
        if (index < caret) marker.append(shownWidth(shown), ' ');
    }
    if (last < characters) excerpt += "...";
    const std::string number = std::to_string(at.line);
    return "  " + number + " | " + excerpt + "\n  " + std::string(number.size(), ' ') + " | " + marker + "^\n";
}

std::string parseErrorSection(const Inspection& inspection) {
    const LineColumn at = inspection.position(inspection.parseFailure.offset);
    return "parse error at line " + std::to_string(at.line) + ", column " + std::to_string(at.character) +
           " (offset " + std::to_string(inspection.parseFailure.offset) + "): " +
           inspection.parseFailure.description + "\n" + excerptWithCaret(inspection.lineText(at.line), at);
}

std::string findingsSection(const FileReport& report) {
    std::string out = "findings\n";
    // Returns before the list, because "none" would claim that the checks ran and found nothing.
    if (!report.readable()) return out + "  not checked: the file cannot be read\n";
    const Inspection& inspection = report.inspection;
    if (inspection.findings.empty()) out += "  none\n";
    for (const Finding& finding : inspection.findings) {
        // Only the beginning of the range is given; its end does not appear in this format.
        const LineColumn at = inspection.position(finding.range.begin);
        out += "  line " + std::to_string(at.line) + ", column " + std::to_string(at.character) + ": " +
               Varnix::Inspection::severityName(finding.severity) + ": " + finding.message + " [" + Varnix::Inspection::checkName(finding.check) + "]\n";
    }
    return out;
}

std::string counted(std::size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace

std::string textReport(const FileReport& report) {
    std::string out = "file: " + Text::oneLineText(report.path) + "\n";
    const Inspection& inspection = report.inspection;
    // Three cases: loaded, not readable, and read but refused by the loader. The loader's result
    // is shown only in the last, where there was a file to load.
    if (report.loaded()) {
        out += "loaded: yes\n";
        out += headerSection(inspection.header);
        for (std::size_t index = 0; index < inspection.hostPresets.size(); ++index) {
            out += presetSection(inspection.hostPresets[index], index, inspection);
        }
    } else if (!report.readable()) {
        out += "loaded: no, the file cannot be read\n  " + Text::oneLineText(report.openProblem) + "\n";
    } else {
        out += "loaded: no, loadPresetCollection returned " + std::to_string(inspection.result) + "\n";
    }
    if (report.readable()) out += logSection(inspection.log);
    // Tested apart from the load state above, so the excerpt appears whenever the text did not
    // parse, whatever the loader answered.
    if (report.readable() && !inspection.parsed) out += parseErrorSection(inspection);
    out += findingsSection(report);
    // Written in all cases, zeros included. Each severity has its own count, so a new one needs an
    // entry here to show up in the summary.
    out += "summary: " + counted(inspection.hostPresets.size(), "preset", "presets") + ", " +
           counted(report.count(Severity::error), "error", "errors") + ", " +
           counted(report.count(Severity::warning), "warning", "warnings") + ", " +
           counted(report.count(Severity::note), "note", "notes") + "\n";
    return out;
}

}  // namespace Varnix::Inspect
