// The command line of varnix-inspect.
#pragma once

#include <string>
#include <vector>

#include "input/input_limits.h"

namespace Varnix::Inspect {

enum class OutputMode { Text, Json, Check, Sarif };

struct Options {
    OutputMode mode = OutputMode::Text;
    bool strict = false;
    bool help = false;
    bool version = false;
    InputLimits limits;
    std::vector<std::string> files;  // "-" is standard input
};

// Exit status of a usage error; 0 and 1 belong to the loads.
constexpr int kUsageError = 2;

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is valid
};

ParsedOptions parseOptions(int argc, char** argv);
std::string helpText();

}  // namespace Varnix::Inspect
