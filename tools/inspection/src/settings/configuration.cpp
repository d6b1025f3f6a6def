/*
 * Reads JSON settings files, merges those that apply to a document, and applies the result to an
 * inspection's findings. parseConfiguration gets the JSON from documentOf and gives each key to
 * readSetting; what is wrong is collected in `problems` instead of being thrown. configurationFor
 * climbs from the document's folder and lets nearer files override further ones.
 * configuredSeverity and applyConfiguration leave the checks' own severities in force when the
 * configuration is not usable.
 */
#include "varnix_inspection/configuration.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "checks/name_suggestion.h"
#include "settings/json_structure.h"
#include "varnix_inspection/repository_root.h"

namespace Varnix::Inspection {
namespace {

constexpr const char* kExample = "{\"checks\": {\"substring-name\": \"off\"}}";

// "line 3, column 7: " for a byte offset of `text`.
std::string placeOf(std::string_view text, std::size_t offset) {
    // The parser may stop past the last byte, so the offset is held to the text's size.
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

std::string unknownCheck(const std::string& name) {
    std::vector<std::string_view> names;
    for (const CheckInfo& check : checkCatalog()) names.emplace_back(check.name);
    const std::string meant = didYouMean(closestName(name, names));
    return "\"" + name + "\" is no check" + (meant.empty() ? " (varnix-inspect --help lists them)" : meant);
}

void readChecks(const nlohmann::json& checks, Configuration& configuration) {
    if (!checks.is_object()) {
        configuration.problems.push_back(std::string("\"checks\" must be an object of check names, such as ") +
                                         "{\"substring-name\": \"off\"}");
        return;
    }
    // A bad entry adds its problem and the loop goes on, so one run tells them all.
    for (const auto& [name, value] : checks.items()) {
        if (!findCheck(name)) {
            configuration.problems.push_back(unknownCheck(name));
            continue;
        }
        // get<std::string>() throws on a value of another type, so the type is asked first.
        const std::string setting = value.is_string() ? value.get<std::string>() : "";
        if (setting == "off") {
            // An entry without a value means "off", while a missing entry leaves the check its own
            // severity. Everything that reads `checks` depends on this difference.
            configuration.checks[name] = std::nullopt;
        } else if (const std::optional<Severity> severity = severityNamed(setting)) {
            configuration.checks[name] = severity;
        } else {
            configuration.problems.push_back("check \"" + name + "\" is set to " + value.dump() +
                                             ": write \"error\", \"warning\", \"note\" or \"off\"");
        }
    }
}

void readSetting(const std::string& key, const nlohmann::json& value, Configuration& configuration) {
    if (key == "checks") {
        readChecks(value, configuration);
    } else if (key == "failOn") {
        // A value that is no string and a word that names no severity both leave failOn empty, so
        // the one test below reports either.
        configuration.failOn = value.is_string() ? severityNamed(value.get<std::string>()) : std::nullopt;
        if (!configuration.failOn) {
            configuration.problems.push_back("\"failOn\" is " + value.dump() + ": write \"error\", \"warning\" or \"note\"");
        }
    } else if (key == "root") {
        if (value.is_boolean()) {
            // True makes configurationFor stop climbing at this file's folder.
            configuration.root = value.get<bool>();
        } else {
            configuration.problems.push_back("\"root\" is " + value.dump() + ": write true or false");
        }
    } else {
        configuration.problems.push_back("\"" + key + "\" is no setting: the settings are \"checks\", \"failOn\" and \"root\"");
    }
}

// The JSON document of `text`, or the problem that makes it none.
std::optional<nlohmann::json> documentOf(std::string_view text, std::string& problem) {
    // The flaw is found first but weighed against the parser's verdict: it refuses a text that
    // parses, such as one with a key written twice, and after a syntax error whichever stands
    // first is told.
    const std::optional<JsonFlaw> flaw = jsonStructureFlaw(text);
    try {
        nlohmann::json document = nlohmann::json::parse(text.begin(), text.end());
        if (flaw) {
            problem = placeOf(text, flaw->offset) + flaw->what;
            return std::nullopt;
        }
        return document;
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts the bytes it read, the one it stopped at included.
        const std::size_t stopped = error.byte > 0 ? error.byte - 1 : 0;
        // With a repeated key at offset 20 and a syntax error at 30, the key is told.
        if (flaw && flaw->offset <= stopped) {
            problem = placeOf(text, flaw->offset) + flaw->what;
        } else if (stopped >= text.size()) {
            // An empty file comes here too, as every offset is at or past its size.
            problem = "the file ends before its JSON does: close every { and [ and \"; a configuration looks like " +
                      std::string(kExample);
        } else {
            problem = placeOf(text, stopped) + "this is no JSON (check the quotes, commas and brackets just before); " +
                      "a configuration looks like " + kExample;
        }
        return std::nullopt;
    }
}

// One file's settings, read from disk.
Configuration readConfigurationFile(const std::filesystem::path& candidate) {
    std::error_code error;
    // This follows links, so a link to a missing file is reported here as no file. The error_code
    // overload returns false on failure instead of throwing.
    if (!std::filesystem::is_regular_file(candidate, error)) {
        Configuration notFile;
        notFile.path = candidate.string();
        notFile.problems.push_back(std::string("it is a folder (or another thing that is no file), where the team's ") +
                                   "settings are a file: rename or remove it");
        return notFile;
    }
    std::ifstream file(candidate, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that fails to open has failbit set and no eofbit. Without this test its empty text
    // would be reported as unfinished JSON.
    if (!file.good() && !file.eof()) {
        Configuration unreadable;
        unreadable.path = candidate.string();
        unreadable.problems.push_back("it cannot be read: check that it may be read");
        return unreadable;
    }
    return parseConfiguration(text, candidate.string());
}

// `nearer`'s settings over those of `further`.
void mergeOver(Configuration& further, const Configuration& nearer) {
    // Merging goes check by check: a nearer "off" replaces a further severity, and checks the
    // nearer file does not name keep the further setting. `path` and `files` are left to
    // configurationFor.
    for (const auto& [name, setting] : nearer.checks) further.checks[name] = setting;
    if (nearer.failOn) further.failOn = nearer.failOn;
}

}  // namespace

Configuration parseConfiguration(std::string_view text, const std::string& path) {
    Configuration configuration;
    configuration.path = path;
    std::string problem;
    const std::optional<nlohmann::json> document = documentOf(text, problem);
    if (!document) {
        configuration.problems.push_back(problem);
        return configuration;
    }
    if (!document->is_object()) {
        configuration.problems.push_back("it is no JSON object, such as " + std::string(kExample));
        return configuration;
    }
    // Keys after a faulty one are still read, so `problems` covers the whole file.
    for (const auto& [key, value] : document->items()) readSetting(key, value, configuration);
    if (configuration.usable()) configuration.files.push_back(path);
    return configuration;
}

Configuration configurationFor(const std::string& documentPath) {
    std::error_code error;
    // "-" has no folder of its own, so the search starts in the current one. A relative path is
    // made absolute first, as it would otherwise run out of parents too early.
    std::filesystem::path folder = documentPath == "-" ? std::filesystem::current_path(error)
                                                       : std::filesystem::absolute(documentPath, error).parent_path();
    // No starting folder means no settings, and the checks keep their own severities.
    if (error) return {};
    std::vector<Configuration> found;  // the nearest first
    for (;;) {
        const std::filesystem::path candidate = folder / kConfigurationName;
        // symlink_status does not follow links, so a dangling link counts as present and gets
        // reported instead of being passed over.
        if (std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) {
            Configuration one = readConfigurationFile(candidate);
            // A faulty file is returned alone, with its problems: nothing is merged and no folder
            // above is searched.
            if (!one.usable()) return one;
            // Taken before the move, after which `one` should not be read.
            const bool root = one.root;
            found.push_back(std::move(one));
            // Both this stop and the repository's come after the folder's own file is read, so a
            // settings file beside ".git" still counts.
            if (root) break;
        }
        // The repository's root: nothing above it is the team's.
        if (isRepositoryRoot(folder)) break;
        // The parent of a filesystem root is that root itself, so without the comparison the loop
        // would not end.
        if (!folder.has_parent_path() || folder.parent_path() == folder) break;
        folder = folder.parent_path();
    }
    Configuration merged;
    // `found` is nearest first, so it is walked backwards: each nearer file then overwrites what
    // further ones set. If the top file says "error" and the nearest "off", the check is off.
    for (auto each = found.rbegin(); each != found.rend(); ++each) mergeOver(merged, *each);
    for (const Configuration& each : found) merged.files.push_back(each.path);
    if (!found.empty()) merged.path = found.front().path;
    return merged;
}

// An empty result means the check is off, not that nothing is configured: in that case the check's
// own severity is returned.
std::optional<Severity> configuredSeverity(const Configuration& configuration, const CheckInfo& check) {
    const auto setting = configuration.checks.find(check.name);
    if (setting == configuration.checks.end() || !configuration.usable()) return check.severity;
    return setting->second;
}

void applyConfiguration(const Configuration& configuration, Inspection& inspection) {
    if (configuration.checks.empty() || !configuration.usable()) return;
    std::vector<Finding>& findings = inspection.findings;
    const bool loadFailed = !inspection.loaded();
    // The lambda both drops and changes: a finding whose check is "off" goes, one with a
    // configured severity stays and takes it, and one whose check has no entry stays as it was.
    findings.erase(std::remove_if(findings.begin(), findings.end(),
                                  [&configuration, loadFailed](Finding& finding) {
                                      // Why the load fails is told whatever the settings say.
                                      if (loadFailed && finding.failsLoad) return false;
                                      const auto setting = configuration.checks.find(std::string_view(checkName(finding.check)));
                                      if (setting == configuration.checks.end()) return false;
                                      if (!setting->second) return true;
                                      finding.severity = *setting->second;
                                      return false;
                                  }),
                   findings.end());
}

}  // namespace Varnix::Inspection
