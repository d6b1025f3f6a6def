#include "item_value.h"
#include "json_writer.h"
#include "report_output.h"

namespace Inspect {
namespace {

const char* typeName(int32_t type) {
    switch (type) {
        case 1: return "String";
        case 3: return "Binary";
        case 4: return "Rational";
        default: return "unknown";
    }
}

void writeParameter(JsonWriter& json, const Parameter& parameter) {
    json.beginObject().key("key").value(parameter.key);
    json.key("type").value(static_cast<long long>(parameter.type)).key("typeName").value(typeName(parameter.type));
    json.key("value");
    if (isTextItem(parameter)) {
        json.value(parameter.bytes);
    } else {
        json.beginArray();
        for (int32_t number : integersOf(parameter)) json.value(static_cast<long long>(number));
        json.endArray();
    }
    if (parameter.key == "Codec" || parameter.key == "MediaFormat") {
        const char* name = tableNameOf(parameter);
        json.key("name");
        if (name) json.value(name); else json.null();
    }
    json.key("display").value(displayValue(parameter)).endObject();
}

void writeParameters(JsonWriter& json, const char* key, const std::vector<Parameter>& parameters) {
    json.key(key).beginArray();
    for (const Parameter& parameter : parameters) writeParameter(json, parameter);
    json.endArray();
}

void writeFormat(JsonWriter& json, const std::vector<Parameter>& container) {
    json.key("format");
    for (const Parameter& parameter : container) {
        if (parameter.key != "MediaFormat" || integersOf(parameter).size() != 1) continue;
        const char* name = tableNameOf(parameter);
        json.beginObject().key("id").value(static_cast<long long>(integersOf(parameter).front())).key("name");
        if (name) json.value(name); else json.null();
        json.endObject();
        return;
    }
    json.null();
}

void writePosition(JsonWriter& json, SourcePosition at) {
    json.key("line").value(static_cast<long long>(at.line)).key("column").value(static_cast<long long>(at.column));
}

void writePreset(JsonWriter& json, const PresetView& preset, std::size_t index, const FileReport& report) {
    json.beginObject().key("index").value(static_cast<long long>(index));
    json.key("line");
    if (index < report.checks.presetPositions.size()) {
        json.value(static_cast<long long>(report.checks.presetPositions[index].line));
    } else {
        json.null();
    }
    json.key("name").value(preset.name).key("category").value(preset.category).key("id").value(preset.id);
    json.key("extension").value(preset.extension).key("rank").value(static_cast<long long>(preset.rank));
    json.key("description").value(preset.description);
    json.key("streamFlags").value(static_cast<long long>(preset.streamFlags)).key("streams").beginArray();
    if (preset.streamFlags & 1u) json.value("audio");
    if (preset.streamFlags & 2u) json.value("video");
    json.endArray();
    writeFormat(json, preset.container);
    writeParameters(json, "container", preset.container);
    writeParameters(json, "audio", preset.audio);
    writeParameters(json, "video", preset.video);
    json.endObject();
}

void writeHeader(JsonWriter& json, const FileReport& report) {
    json.key("header");
    if (!report.loaded()) {
        json.null();
        return;
    }
    const HeaderView& header = report.host.header;
    json.beginObject().key("version").value(header.version).key("categories").value(header.categories);
    json.key("defaultPreset").value(static_cast<long long>(header.defaultPreset));
    json.key("defaultCategory").value(header.defaultCategory).endObject();
}

void writeLog(JsonWriter& json, const std::vector<LogRecord>& log) {
    json.key("log").beginArray();
    for (const LogRecord& record : log) {
        json.beginObject().key("severity").value(static_cast<long long>(record.severity));
        json.key("level").value(severityName(record.severity)).key("text").value(record.text).endObject();
    }
    json.endArray();
}

void writeParseError(JsonWriter& json, const FileReport& report) {
    json.key("parseError");
    if (!report.openProblem.empty() || report.checks.parsed) {
        json.null();
        return;
    }
    const ParseFailure& failure = report.checks.failure;
    json.beginObject().key("description").value(failure.description).key("offset").value(failure.offset);
    writePosition(json, failure.at);
    json.key("lineText").value(failure.lineText).endObject();
}

void writeFindings(JsonWriter& json, const FileReport& report) {
    json.key("checked").value(report.openProblem.empty() && report.checks.parsed);
    json.key("findings").beginArray();
    for (const Finding& finding : report.checks.findings) {
        json.beginObject().key("check").value(finding.check);
        writePosition(json, finding.at);
        json.key("message").value(finding.message).endObject();
    }
    json.endArray();
}

}  // namespace

std::string jsonReport(const FileReport& report) {
    JsonWriter json;
    json.beginObject().key("file").value(report.path);
    json.key("loaded").value(report.loaded()).key("result").value(static_cast<long long>(report.host.result));
    json.key("openProblem");
    if (report.openProblem.empty()) json.null(); else json.value(report.openProblem);
    writeHeader(json, report);
    json.key("presets").beginArray();
    for (std::size_t index = 0; index < report.host.presets.size(); ++index) {
        writePreset(json, report.host.presets[index], index, report);
    }
    json.endArray();
    writeLog(json, report.host.log);
    writeParseError(json, report);
    writeFindings(json, report);
    json.key("summary").beginObject();
    json.key("presets").value(static_cast<long long>(report.host.presets.size()));
    json.key("warnings").value(static_cast<long long>(report.warningCount()));
    json.key("errors").value(static_cast<long long>(report.errorCount())).endObject();
    json.endObject();
    return json.text() + "\n";
}

}  // namespace Inspect
