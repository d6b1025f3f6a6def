// Feeds arbitrary bytes to varnix-inspect's inspection (the library's observed
// load and the checks for preset authors) and renders the report in every
// output mode. After every input: each output stays within the bound
// docs/inspect.md states; text and check output are strict UTF-8 with no
// control character but tab and line feed, no DEL, no C1 control and no
// bidirectional override; the JSON document and the SARIF log are strict
// UTF-8, one line each, and parse. Fixing the input adds no finding of any
// check, the fixed document is reported as a check of it is, and fixing the
// fixed document again changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "file_inspection.h"
#include "varnix_inspection/fix_engine.h"
#include "varnix_text/utf8.h"
#include "sarif_report.h"

namespace {

// The documented bound of one file's output.
constexpr std::size_t kFixedBytes = 64 * 1024;
constexpr std::size_t kBytesPerInputByte = 48;
constexpr std::size_t kBytesPerFinding = 2048;

[[noreturn]] void fail(const char* mode, const char* what, const std::string& output) {
    std::fprintf(stderr, "varnix_inspect_fuzzer: %s output: %s; its start:\n%.2000s\n", mode, what, output.c_str());
    std::abort();
}

bool isUnsafe(std::uint32_t code) {
    return (code < 0x20 && code != '\t' && code != '\n') || (code >= 0x7F && code <= 0x9F) ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

void checkTerminalSafe(const char* mode, const std::string& output) {
    for (std::size_t at = 0; at < output.size();) {
        const Varnix::Text::Utf8Character character = Varnix::Text::utf8CharacterAt(output, at);
        if (character.length == 0) fail(mode, "not strict UTF-8", output);
        if (isUnsafe(character.code)) fail(mode, "a raw control character", output);
        at += character.length;
    }
}

void checkJson(const char* mode, const std::string& output) {
    if (!Varnix::Text::isStrictUtf8(output)) fail(mode, "not strict UTF-8", output);
    if (output.empty() || output.find('\n') != output.size() - 1) fail(mode, "not one line", output);
    if (nlohmann::json::parse(output, nullptr, false).is_discarded()) fail(mode, "does not parse", output);
}

std::map<std::string, std::size_t> countByCheck(const Varnix::Inspection::Inspection& inspection) {
    std::map<std::string, std::size_t> counts;
    for (const Varnix::Inspection::Finding& finding : inspection.findings) ++counts[Varnix::Inspection::checkName(finding.check)];
    return counts;
}

void checkFixes(std::string_view bytes, const Varnix::Inspection::Inspection& before) {
    const Varnix::Inspection::FixOutcome fixed = Varnix::Inspection::fixDocument(bytes);
    const std::map<std::string, std::size_t> was = countByCheck(before);
    for (const auto& [check, count] : countByCheck(fixed.after)) {
        const auto earlier = was.find(check);
        if (count > (earlier == was.end() ? 0 : earlier->second)) fail("--fix", ("adds a finding " + check).c_str(), fixed.bytes);
    }
    if (!fixed.changed()) return;
    // The fixed document as the fix engine's self-check inspected it, from the
    // presets it kept, is reported as a whole check of its bytes is.
    Varnix::Inspect::FileReport afterFixes, wholeCheck;
    afterFixes.path = wholeCheck.path = "fuzz.xml";
    afterFixes.inspection = fixed.after;
    wholeCheck.inspection = Varnix::Inspection::inspectDocument(fixed.bytes);
    for (const Varnix::Inspect::OutputMode mode : {Varnix::Inspect::OutputMode::Text, Varnix::Inspect::OutputMode::Json}) {
        const std::string reported = Varnix::Inspect::renderReport(afterFixes, mode);
        if (reported != Varnix::Inspect::renderReport(wholeCheck, mode)) {
            fail("--fix", "reports the fixed document otherwise than a check of it", reported);
        }
    }
    const Varnix::Inspection::FixOutcome again = Varnix::Inspection::fixDocument(fixed.bytes);
    if (again.bytes != fixed.bytes) fail("--fix", "changes the fixed document again", fixed.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Varnix::Inspect::FileReport report;
    report.path = "fuzz.xml";
    Varnix::Inspection::InspectOptions options;
    options.name = report.path;
    report.inspection =
        Varnix::Inspection::inspectDocument(std::string_view(reinterpret_cast<const char*>(data), size), options);
    const std::size_t bound = kFixedBytes + kBytesPerInputByte * size + kBytesPerFinding * report.inspection.findings.size();
    const struct {
        Varnix::Inspect::OutputMode mode;
        const char* name;
    } modes[] = {{Varnix::Inspect::OutputMode::Text, "text"}, {Varnix::Inspect::OutputMode::Check, "check"},
                 {Varnix::Inspect::OutputMode::Json, "JSON"}};
    for (const auto& mode : modes) {
        const std::string output = Varnix::Inspect::renderReport(report, mode.mode);
        if (output.size() > bound) fail(mode.name, "over the bound", output);
        if (mode.mode == Varnix::Inspect::OutputMode::Json) {
            checkJson(mode.name, output);
        } else {
            checkTerminalSafe(mode.name, output);
        }
    }
    std::string log;
    Varnix::Inspect::SarifLog sarif([&log](std::string_view piece) { log.append(piece); });
    sarif.add(report);
    sarif.finish();
    // The log's rules (every check with its help) are a fixed part of it.
    if (log.size() > bound + kFixedBytes) fail("SARIF", "over the bound", log);
    checkJson("SARIF", log);
    checkFixes(std::string_view(reinterpret_cast<const char*>(data), size), report.inspection);
    return 0;
}
