// The server's settings as a client sends them, in initializationOptions and in
// workspace/didChangeConfiguration: an object, or one under "varnix", with
//   debounceMs      the milliseconds from the last change to the check (0 to 60000)
//   maxDocumentMiB  the largest document checked (1 to 1024)
//   idleHint        whether a document that is not a preset collection gets a hint
//   configuration   the team's configuration, as in .varnix-inspect.json (null:
//                   each document's file again, found from its folder upward)
// Settings left out keep their value; a value out of range or of the wrong type
// is refused, named in the returned problems, and the old value kept.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server_options.h"

namespace Varnix::LanguageServer {

std::vector<std::string> applyClientSettings(const nlohmann::json& settings, ServerOptions& options);

}  // namespace Varnix::LanguageServer
