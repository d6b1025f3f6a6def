// A team's settings for the inspector, shared by the command line and the
// language server: a file named kConfigurationName, found from the inspected
// file's folder upward, that turns checks off, changes their severity and sets
// the severity that fails a run:
//
//   { "checks": { "substring-name": "off", "duplicate-name": "error" },
//     "failOn": "warning" }
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

inline constexpr const char* kConfigurationName = ".varnix-inspect.json";

struct Configuration {
    std::string path;  // the file it was read from; empty when none applies
    std::map<std::string, std::optional<Severity>, std::less<>> checks;  // none: the check is off
    std::optional<Severity> failOn;
    std::vector<std::string> problems;  // what in the file is wrong, in the user's words; nothing of it applies
    bool usable() const noexcept { return problems.empty(); }
};

// `text`: the file's content; `path` names it in the problems.
Configuration parseConfiguration(std::string_view text, const std::string& path);

// The configuration for the document at `documentPath` (a file name, relative
// or absolute): the nearest kConfigurationName in its folder or a folder above;
// an empty Configuration when there is none. "-" (standard input) looks from
// the current folder.
Configuration configurationFor(const std::string& documentPath);

// The findings of `inspection` as the configuration wants them: those of a
// check that is off removed, the others with the configured severity.
void applyConfiguration(const Configuration& configuration, Inspection& inspection);

}  // namespace Varnix::Inspection
