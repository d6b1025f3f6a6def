// A team's settings for the inspector, shared by the command line and the
// language server: files named kConfigurationName in the inspected file's
// folder and the folders above it, up to the repository's root (the folder
// holding .git) or a file that says "root": true. A nearer file's settings win
// over those of a file further up. A file turns checks off, changes their
// severity and sets the severity that fails a run:
//
//   { "checks": { "substring-name": "off", "duplicate-name": "error" },
//     "failOn": "warning", "root": true }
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
    std::string path;                // the nearest file read (or the broken one); empty when none applies
    std::vector<std::string> files;  // every file whose settings apply, the nearest first
    std::map<std::string, std::optional<Severity>, std::less<>> checks;  // none: the check is off
    std::optional<Severity> failOn;
    bool root = false;  // the file says "root": true: no file further up is read
    std::vector<std::string> problems;  // what in `path` is wrong, in the user's words; nothing of it applies
    bool usable() const noexcept { return problems.empty(); }
};

// `text`: the file's content; `path` names it in the problems.
Configuration parseConfiguration(std::string_view text, const std::string& path);

// The configuration for the document at `documentPath` (a file name, relative
// or absolute): every kConfigurationName from its folder upward, merged; an
// empty Configuration when there is none; the broken file alone when one is
// broken. "-" (standard input) looks from the current folder.
Configuration configurationFor(const std::string& documentPath);

// The setting in effect for `check`: its severity, or none when it is off.
std::optional<Severity> configuredSeverity(const Configuration& configuration, const CheckInfo& check);

// The findings of `inspection` as the configuration wants them: those of a
// check that is off removed, the others with the configured severity.
void applyConfiguration(const Configuration& configuration, Inspection& inspection);

}  // namespace Varnix::Inspection
