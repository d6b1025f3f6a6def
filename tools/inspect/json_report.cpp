/*
 * Writes a report as one JSON object, piece by piece through a ReportWriter, so that the long
 * lists of findings and presets never have to exist as one JSON value. The small helpers each
 * build the value for one part, and writeJsonReport puts the parts in order and adds the
 * punctuation between them. When memory runs out inside a list, the list is closed early, the
 * object is still completed and a last member says that it is incomplete. jsonReport runs the same
 * writer into a string.
 */
#include <nlohmann/json.hpp>
#include <new>
#include <utility>

#include "varnix_output/json_text.h"
#include "varnix/records.h"

#include "varnix_inspection/value_display.h"
#include "report_output.h"
#include "varnix/names.h"

namespace Varnix::Inspect {
namespace {

using nlohmann::json;
using Varnix::Inspection::Finding;
using Varnix::Inspection::Inspection;
using Varnix::Inspection::LineColumn;
using Varnix::Inspection::Parameter;
using Varnix::Inspection::PresetView;
using Varnix::Inspection::Severity;

json nameOrNull(const char* name) {
    return name ? json(name) : json(nullptr);
}

json parameterJson(const Parameter& parameter) {
    json item = {{"key", parameter.key}, {"type", static_cast<int32_t>(parameter.type)},
                 {"typeName", Varnix::Inspection::itemTypeName(parameter.type)}};
    // "value" has two shapes: a string for a text item, a list of integers for the rest, even when
    // there is just one.
    if (Varnix::Inspection::isTextItem(parameter)) {
        item["value"] = parameter.bytes;
    } else {
        item["value"] = Varnix::Inspection::integersOf(parameter);
    }
    // "name" exists for these two keys only; there it is null when the table has no name for the
    // value.
    if (parameter.key == Varnix::KEY_CODEC || parameter.key == Varnix::KEY_MEDIA_FORMAT) {
        item["name"] = nameOrNull(Varnix::Inspection::tableNameOf(parameter));
    }
    item["display"] = Varnix::Inspection::displayValue(parameter);
    return item;
}

json parametersJson(const std::vector<Parameter>& parameters) {
    json list = json::array();
    for (const Parameter& parameter : parameters) list.push_back(parameterJson(parameter));
    return list;
}

json formatJson(const std::vector<Parameter>& container) {
    for (const Parameter& parameter : container) {
        const std::vector<int32_t> values = Varnix::Inspection::integersOf(parameter);
        // The format is the first media format item with exactly one integer; an item with none or
        // several is passed over, and null is returned when no item fits.
        if (parameter.key != Varnix::KEY_MEDIA_FORMAT || values.size() != 1) continue;
        return {{"id", values.front()}, {"name", nameOrNull(Varnix::Inspection::tableNameOf(parameter))}};
    }
    return nullptr;
}

json presetJson(const PresetView& preset, std::size_t index, const Inspection& inspection) {
    json streams = json::array();
    // The flags are tested one by one, so a preset with both gives ["audio","video"] and one with
    // neither gives an empty list.
    if (preset.streamFlags & Varnix::STREAM_AUDIO) streams.push_back("audio");
    if (preset.streamFlags & Varnix::STREAM_VIDEO) streams.push_back("video");
    // The host's presets are paired with those of the document by index. With three host presets
    // and two in the document, index 2 has no partner and its line is null.
    const json line = index < inspection.presets.size()
                          ? json(inspection.position(inspection.presets[index].range.begin).line)
                          : json(nullptr);
    return {{"index", index},
            {"line", line},
            {"name", preset.name},
            {"category", preset.category},
            {"id", preset.id},
            {"extension", preset.extension},
            {"rank", preset.rank},
            {"description", preset.description},
            {"streamFlags", preset.streamFlags},
            {"streams", streams},
            {"format", formatJson(preset.container)},
            {"container", parametersJson(preset.container)},
            {"audio", parametersJson(preset.audio)},
            {"video", parametersJson(preset.video)}};
}

json positionJson(const Inspection& inspection, std::size_t offset) {
    const LineColumn at = inspection.position(offset);
    return {{"line", at.line}, {"column", at.character}, {"offset", offset}};
}

json findingJson(const Inspection& inspection, const Finding& finding) {
    const LineColumn at = inspection.position(finding.range.begin);
    // "line" and "column" repeat what "start" holds; "start" and "end" add the offset of each end
    // of the range.
    json item = {{"check", Varnix::Inspection::checkName(finding.check)},
                 {"severity", Varnix::Inspection::severityName(finding.severity)},
                 {"line", at.line},
                 {"column", at.character},
                 {"start", positionJson(inspection, finding.range.begin)},
                 {"end", positionJson(inspection, finding.range.end)},
                 {"message", finding.message}};
    // Without a fix the member "suggestion" is absent, not null.
    if (finding.fix) {
        item["suggestion"] = {{"replacement", finding.fix->replacement},
                              {"title", finding.fix->title},
                              {"certainty", Varnix::Inspection::certaintyName(finding.fix->certainty)},
                              {"start", positionJson(inspection, finding.fix->range.begin)},
                              {"end", positionJson(inspection, finding.fix->range.end)}};
    }
    return item;
}

json headerJson(const FileReport& report) {
    // Null unless the file was read and its document loaded.
    if (!report.loaded()) return nullptr;
    const Varnix::Inspection::HeaderView& header = report.inspection.header;
    return {{"version", header.version},
            {"categories", header.categories},
            {"defaultPreset", header.defaultPreset},
            {"defaultCategory", header.defaultCategory}};
}

json parseErrorJson(const FileReport& report) {
    const Inspection& inspection = report.inspection;
    // Null has two meanings here, no parse error or no file read; "openProblem" tells them apart.
    if (!report.readable() || inspection.parsed) return nullptr;
    const LineColumn at = inspection.position(inspection.parseFailure.offset);
    return {{"description", inspection.parseFailure.description},
            {"offset", inspection.parseFailure.offset},
            {"line", at.line},
            {"column", at.character},
            {"lineText", std::string(inspection.lineText(at.line))}};
}

// Writes `items` as a JSON array, each made and written in turn. False when
// memory ran out on the way: the array is closed where it got to.
template <typename Items, typename MakeItem>
bool writeArray(const Items& items, const MakeItem& make, const ReportWriter& write) {
    write("[");
    bool whole = true;
    try {
        bool first = true;
        for (std::size_t index = 0; index < items.size(); ++index) {
            // The item is made and turned into text before its comma goes out, so a failure while
            // making it leaves no trace in the output. If the third item fails, the list reads
            // [a,b].
            const std::string item = Output::jsonText(make(index));
            write(first ? "" : ",");
            write(item);
            first = false;
        }
    } catch (const std::bad_alloc&) {
        // Only the list is given up: the caller goes on with the members that follow and learns of
        // the loss from the result.
        whole = false;
    }
    write("]");
    return whole;
}

void writeMember(const char* name, const json& value, const ReportWriter& write) {
    // The leading comma means that another member must already have been written. The name goes
    // out unescaped, so it must need no escaping.
    write(",\"");
    write(name);
    write("\":");
    write(Output::jsonText(value));
}

}  // namespace

std::string findingJsonText(const Inspection& inspection, const Finding& finding) {
    return Output::jsonText(findingJson(inspection, finding));
}

// The members in the order of their names, as the whole document was written before.
bool writeJsonReport(const FileReport& report, const ReportWriter& write) {
    const Inspection& inspection = report.inspection;
    // Opens the object without a comma, so this has to stay the first member. "checked" is true
    // only for a file that was both read and parsed.
    write("{\"checked\":");
    write(report.readable() && inspection.parsed ? "true" : "false");
    writeMember("file", report.path, write);
    write(",\"findings\":");
    // The result is kept until the end, because the loss can only be reported after both lists are
    // out.
    const bool allFindings = writeArray(
        inspection.findings, [&](std::size_t index) { return findingJson(inspection, inspection.findings[index]); }, write);
    writeMember("header", headerJson(report), write);
    writeMember("loaded", report.loaded(), write);
    json log = json::array();
    for (const Varnix::Inspection::LogRecord& record : inspection.log) {
        log.push_back({{"logSeverity", static_cast<int32_t>(record.severity)},
                       {"level", Varnix::Inspection::logSeverityName(record.severity)},
                       {"text", record.text}});
    }
    writeMember("log", log, write);
    writeMember("openProblem", report.readable() ? json(nullptr) : json(report.openProblem), write);
    writeMember("parseError", parseErrorJson(report), write);
    write(",\"presets\":");
    const bool allPresets = writeArray(
        inspection.hostPresets, [&](std::size_t index) { return presetJson(inspection.hostPresets[index], index, inspection); }, write);
    // An unread file was never loaded, so its result is null and not a number that could be taken
    // for a real one.
    writeMember("result", report.readable() ? json(inspection.result) : json(nullptr), write);
    // The counts leave out findings that the baseline holds, while the list above has them all:
    // with five errors, two of them unchanged, "errors" is 3 and "findings" shows five.
    writeMember("summary",
                {{"presets", inspection.hostPresets.size()},
                 {"errors", report.count(Severity::error)},
                 {"warnings", report.count(Severity::warning)},
                 {"notes", report.count(Severity::note)}},
                write);
    // Stands last, outside the order of names, since both lists must be finished before it is
    // known.
    if (!allFindings || !allPresets) {
        write(",\"incomplete\":\"memory ran out while writing the report: the lists of findings and presets end early\"");
    }
    write("}\n");
    return allFindings && allPresets;
}

std::string jsonReport(const FileReport& report) {
    std::string text;
    // The returned flag can be dropped here because the text itself carries "incomplete" when a
    // list was cut short.
    writeJsonReport(report, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

}  // namespace Varnix::Inspect
