#include <nlohmann/json.hpp>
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

const char* typeName(int32_t type) {
    switch (type) {
        case 1: return "String";
        case 3: return "Binary";
        case 4: return "Rational";
        default: return "unknown";
    }
}

json nameOrNull(const char* name) {
    return name ? json(name) : json(nullptr);
}

json parameterJson(const Parameter& parameter) {
    json item = {{"key", parameter.key}, {"type", parameter.type}, {"typeName", typeName(parameter.type)}};
    if (Varnix::Inspection::isTextItem(parameter)) {
        item["value"] = parameter.bytes;
    } else {
        item["value"] = Varnix::Inspection::integersOf(parameter);
    }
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
        if (parameter.key != Varnix::KEY_MEDIA_FORMAT || values.size() != 1) continue;
        return {{"id", values.front()}, {"name", nameOrNull(Varnix::Inspection::tableNameOf(parameter))}};
    }
    return nullptr;
}

json presetJson(const PresetView& preset, std::size_t index, const Inspection& inspection) {
    json streams = json::array();
    if (preset.streamFlags & Varnix::STREAM_AUDIO) streams.push_back("audio");
    if (preset.streamFlags & Varnix::STREAM_VIDEO) streams.push_back("video");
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
    json item = {{"check", finding.check},
                 {"severity", Varnix::Inspection::severityName(finding.severity)},
                 {"line", at.line},
                 {"column", at.character},
                 {"start", positionJson(inspection, finding.range.begin)},
                 {"end", positionJson(inspection, finding.range.end)},
                 {"message", finding.message}};
    if (finding.fix) {
        item["suggestion"] = {{"replacement", finding.fix->replacement},
                              {"title", finding.fix->title},
                              {"start", positionJson(inspection, finding.fix->range.begin)},
                              {"end", positionJson(inspection, finding.fix->range.end)}};
    }
    return item;
}

json headerJson(const FileReport& report) {
    if (!report.loaded()) return nullptr;
    const Varnix::Inspection::HeaderView& header = report.inspection.header;
    return {{"version", header.version},
            {"categories", header.categories},
            {"defaultPreset", header.defaultPreset},
            {"defaultCategory", header.defaultCategory}};
}

json parseErrorJson(const FileReport& report) {
    const Inspection& inspection = report.inspection;
    if (!report.readable() || inspection.parsed) return nullptr;
    const LineColumn at = inspection.position(inspection.parseFailure.offset);
    return {{"description", inspection.parseFailure.description},
            {"offset", inspection.parseFailure.offset},
            {"line", at.line},
            {"column", at.character},
            {"lineText", std::string(inspection.lineText(at.line))}};
}

}  // namespace

std::string jsonReport(const FileReport& report) {
    const Inspection& inspection = report.inspection;
    json document = {{"file", report.path},
                     {"loaded", report.loaded()},
                     {"result", report.readable() ? json(inspection.result) : json(nullptr)},
                     {"openProblem", report.readable() ? json(nullptr) : json(report.openProblem)},
                     {"header", headerJson(report)}};
    json presets = json::array();
    for (std::size_t index = 0; index < inspection.hostPresets.size(); ++index) {
        presets.push_back(presetJson(inspection.hostPresets[index], index, inspection));
    }
    document["presets"] = std::move(presets);
    json log = json::array();
    for (const Varnix::Inspection::LogRecord& record : inspection.log) {
        log.push_back({{"severity", record.severity}, {"level", logSeverityName(record.severity)}, {"text", record.text}});
    }
    document["log"] = std::move(log);
    document["parseError"] = parseErrorJson(report);
    document["checked"] = report.readable() && inspection.parsed;
    json findings = json::array();
    for (const Finding& finding : inspection.findings) findings.push_back(findingJson(inspection, finding));
    document["findings"] = std::move(findings);
    document["summary"] = {{"presets", inspection.hostPresets.size()},
                           {"errors", report.count(Severity::error)},
                           {"warnings", report.count(Severity::warning)},
                           {"notes", report.count(Severity::note)}};
    return Output::jsonText(document) + "\n";
}

}  // namespace Varnix::Inspect
