// The server's command line. The server itself is configured by the protocol;
// these options exist for tests, slow machines and very large collections.
#pragma once

#include <string>
#include <vector>

#include "server/server_options.h"

namespace Varnix::LanguageServer {

struct CommandLine {
    enum class Action { serve, help, version, usageError };
    Action action = Action::serve;
    ServerOptions options;
    std::string problem;  // for a usage error
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

}  // namespace Varnix::LanguageServer
