// Runs the server on the process's standard input and output until the client
// sends exit or closes the input. Returns the process's exit status.
#pragma once

#include "../analysis/document_analyzer.h"
#include "server_options.h"

namespace Varnix::LanguageServer {

int serveStandardStreams(const DocumentAnalyzer& analyzer, const ServerOptions& options);

}  // namespace Varnix::LanguageServer
