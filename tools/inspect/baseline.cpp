/*
 * Reduces a SARIF log to a set of pairs, artifact URI and fingerprint, and tells for each finding
 * of a report whether its pair is in that set. Baseline::read fills the set and Baseline::mark
 * looks pairs up, so read comes first; with an empty set every finding of a readable report counts
 * as new. Both pass their URIs through normalUri, or two spellings of one file would not match.
 */
#include "baseline.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "varnix_inspection/finding_fingerprints.h"
#include "input/read_input.h"
#include "sarif_report.h"
#include "varnix_text/path_uri.h"

namespace Varnix::Inspect {
namespace {

// The member `key` of `value` when it is an object that has one; null otherwise.
const nlohmann::json* member(const nlohmann::json* value, const char* key) {
    // Null in gives null out, so calls can be nested and one test at the end covers each missing
    // level. The result points into the caller's JSON value and lives no longer than it.
    if (!value || !value->is_object()) return nullptr;
    const auto found = value->find(key);
    return found == value->end() ? nullptr : &*found;
}

// One file, one key: "./a.xml", "b/../a.xml" and "a.xml" name the same file.
std::string normalUri(const std::string& uri) {
    const std::string scheme = uri.rfind("file://", 0) == 0 ? "file://" : "";
    const std::filesystem::path path = std::filesystem::u8path(uri.substr(scheme.size())).lexically_normal();
    return scheme + path.generic_u8string();
}

}  // namespace

std::string Baseline::read(const std::string& path) {
    InputLimits limits;
    const Input input = readInputFile(path, limits);
    if (!input.read()) return "--baseline: " + input.problem;
    const nlohmann::json log = nlohmann::json::parse(input.bytes, nullptr, false);
    if (log.is_discarded() || !log.is_object() || !log.contains("runs") || !log["runs"].is_array()) {
        return "--baseline " + path + " is no SARIF log: save one with varnix-inspect --format sarif";
    }
    for (const nlohmann::json& run : log["runs"]) {
        const nlohmann::json* results = member(&run, "results");
        if (!results || !results->is_array()) continue;
        for (const nlohmann::json& result : *results) {
            const nlohmann::json* fingerprint = member(member(&result, "partialFingerprints"), kFingerprintKey);
            const nlohmann::json* locations = member(&result, "locations");
            // A result lacking a string fingerprint or a location is skipped without an error; of
            // several locations only the first counts.
            if (!fingerprint || !fingerprint->is_string() || !locations || !locations->is_array() || locations->empty()) {
                continue;
            }
            const nlohmann::json* uri =
                member(member(member(&(*locations)[0], "physicalLocation"), "artifactLocation"), "uri");
            if (uri && uri->is_string()) known.emplace(normalUri(uri->get<std::string>()), fingerprint->get<std::string>());
        }
    }
    return {};
}

void Baseline::mark(FileReport& report) const {
    if (!report.readable()) return;
    const std::string uri = normalUri(Text::pathUri(report.path));
    const std::vector<std::string> fingerprints = Varnix::Inspection::findingFingerprints(report.inspection);
    report.unchanged.clear();
    // FileReport::count reads this list by finding index, so it must keep the order of the
    // findings.
    for (const std::string& fingerprint : fingerprints) report.unchanged.push_back(known.count({uri, fingerprint}) > 0);
}

}  // namespace Varnix::Inspect
