#include "varnix_inspection/configuration.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace Varnix::Inspection {
namespace {

void readChecks(const nlohmann::json& checks, Configuration& configuration) {
    if (!checks.is_object()) {
        configuration.problems.push_back("\"checks\" must be an object of check names, such as "
                                         "{\"substring-name\": \"off\"}");
        return;
    }
    for (const auto& [name, value] : checks.items()) {
        if (!findCheck(name)) {
            configuration.problems.push_back("\"" + name + "\" is no check (varnix-inspect --help lists them)");
            continue;
        }
        const std::string setting = value.is_string() ? value.get<std::string>() : "";
        if (setting == "off") {
            configuration.checks[name] = std::nullopt;
        } else if (const std::optional<Severity> severity = severityNamed(setting)) {
            configuration.checks[name] = severity;
        } else {
            configuration.problems.push_back("check \"" + name + "\" is set to " + value.dump() +
                                             ": write \"error\", \"warning\", \"note\" or \"off\"");
        }
    }
}

}  // namespace

Configuration parseConfiguration(std::string_view text, const std::string& path) {
    Configuration configuration;
    configuration.path = path;
    const nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        configuration.problems.push_back("it is no JSON object, such as {\"checks\": {\"substring-name\": \"off\"}}");
        return configuration;
    }
    for (const auto& [key, value] : document.items()) {
        if (key == "checks") {
            readChecks(value, configuration);
        } else if (key == "failOn") {
            configuration.failOn = value.is_string() ? severityNamed(value.get<std::string>()) : std::nullopt;
            if (!configuration.failOn) {
                configuration.problems.push_back("\"failOn\" is " + value.dump() +
                                                 ": write \"error\", \"warning\" or \"note\"");
            }
        } else {
            configuration.problems.push_back("\"" + key + "\" is no setting: the settings are \"checks\" and \"failOn\"");
        }
    }
    return configuration;
}

Configuration configurationFor(const std::string& documentPath) {
    std::error_code error;
    std::filesystem::path folder = documentPath == "-" ? std::filesystem::current_path(error)
                                                       : std::filesystem::absolute(documentPath, error).parent_path();
    if (error) return {};
    for (;;) {
        const std::filesystem::path candidate = folder / kConfigurationName;
        if (std::filesystem::is_regular_file(candidate, error)) {
            std::ifstream file(candidate, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (!file.good() && !file.eof()) {
                Configuration unreadable;
                unreadable.path = candidate.string();
                unreadable.problems.push_back("it cannot be read");
                return unreadable;
            }
            return parseConfiguration(text, candidate.string());
        }
        if (!folder.has_parent_path() || folder.parent_path() == folder) return {};
        folder = folder.parent_path();
    }
}

void applyConfiguration(const Configuration& configuration, Inspection& inspection) {
    if (configuration.checks.empty() || !configuration.usable()) return;
    std::vector<Finding>& findings = inspection.findings;
    findings.erase(std::remove_if(findings.begin(), findings.end(),
                                  [&configuration](Finding& finding) {
                                      const auto setting = configuration.checks.find(std::string_view(checkName(finding.check)));
                                      if (setting == configuration.checks.end()) return false;
                                      if (!setting->second) return true;
                                      finding.severity = *setting->second;
                                      return false;
                                  }),
                   findings.end());
}

}  // namespace Varnix::Inspection
