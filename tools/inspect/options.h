// The command line of varnix-inspect.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "varnix_inspection/inspection.h"
#include "input/input_limits.h"

namespace Varnix::Inspect {

enum class OutputMode { Text, Json, Check, Sarif };

struct Options {
    OutputMode mode = OutputMode::Text;
    // --fail-on, --strict (warning): a finding of this severity or a higher one fails the run (exit status kFindings).
    // None: the configuration file's failOn, else error.
    std::optional<Varnix::Inspection::Severity> failAt;
    bool fix = false;   // --fix: apply the certain fixes in place
    bool fixSuggestions = false;  // --fix=suggestions: the suggestions too
    bool diff = false;  // --diff (with --fix): show them as a unified diff instead
    std::string baseline;  // --baseline FILE: a SARIF log whose findings are not reported again
    std::string printConfig;  // --print-config FILE: the settings in effect for FILE, and nothing else
    bool help = false;
    bool version = false;
    InputLimits limits;
    std::vector<std::string> files;  // "-" is standard input
};

// The exit statuses: 0 every FILE is clean.
constexpr int kFindings = 1;        // a finding at or above the failing severity, or a FILE that did not load
constexpr int kUsageError = 2;      // the command line, or a configuration file, is wrong
constexpr int kUnreadableInput = 3;  // a FILE could not be read (or, with --fix, written)
constexpr int kOutputFailed = 4;    // the report could not be written

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParsedOptions parseOptions(int argc, char** argv);
std::string helpText();

}  // namespace Varnix::Inspect
