// What varnix-inspect learns about one file: what the host gets from the library
// and what the checks find in the document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Inspect {

// 1-based; 0 when unknown.
struct SourcePosition {
    int line = 0;
    int column = 0;
};

struct LogRecord {
    int32_t severity = 0;
    std::string text;
};

// One dictionary item as the host reads it back.
struct Parameter {
    std::string key;
    int32_t type = 0;  // Kestrin::ItemType
    std::string bytes;
};

struct PresetView {
    std::string name, category, id, extension, description;
    int32_t rank = 0;
    uint32_t streamFlags = 0;
    std::vector<Parameter> container, audio, video;
};

struct HeaderView {
    std::string version, categories, defaultCategory;
    int32_t defaultPreset = 0;
};

struct HostView {
    int32_t result = 0;  // Varnix::Result of loadPresetCollection
    HeaderView header;
    std::vector<PresetView> presets;
    std::vector<LogRecord> log;
};

struct Finding {
    std::string check;
    SourcePosition at;
    std::string message;
};

struct ParseFailure {
    std::string description;
    long long offset = 0;
    SourcePosition at;
    std::string lineText;
};

struct CheckResult {
    bool parsed = false;
    ParseFailure failure;  // when not parsed
    std::vector<Finding> findings;
    std::vector<SourcePosition> presetPositions;  // one per preset node, as the library counts them
};

struct FileReport {
    std::string path;
    std::string openProblem;  // why the file cannot be read; empty when it can
    HostView host;
    CheckResult checks;

    bool loaded() const { return host.result == 0; }
    int warningCount() const { return static_cast<int>(checks.findings.size()); }
    // Records of the library at error severity (3) or a more important one.
    int errorCount() const {
        int count = 0;
        for (const LogRecord& record : host.log) count += record.severity <= kErrorSeverity ? 1 : 0;
        return count;
    }

    static constexpr int32_t kErrorSeverity = 3;
};

}  // namespace Inspect
