// varnix-language-server: the Language Server Protocol front end of the inspector.
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/inspector_analyzer.h"
#include "command_line.h"
#include "server/server_loop.h"
#include "varnix_shipped_docs/checks_documentation.h"
#include "varnix_text/path_uri.h"

// Exit codes: 0 after help or version, 2 for a bad command line, 1 when setup or serving throws;
// otherwise the server loop's own result is returned.
int main(int argc, char** argv) {
    using namespace Varnix::LanguageServer;
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case CommandLine::Action::help: std::fputs(usageText().c_str(), stdout); return 0;
    case CommandLine::Action::version: std::puts("varnix-language-server " VARNIX_VERSION); return 0;
    case CommandLine::Action::usageError:
        std::fprintf(stderr, "varnix-language-server: %s (see --help)\n", line.problem.c_str());
        return 2;
    case CommandLine::Action::serve: break;
    }
    try {
        // Owned here, outside the loop that gets only a reference, so the analyzer lives until
        // serving has returned.
        const std::unique_ptr<DocumentAnalyzer> analyzer = makeInspectorAnalyzer();
        // A copy, because the parsed command line is const and the documentation address still has
        // to be added. When no documentation is found, the field keeps what the command line
        // parser left in it.
        ServerOptions options = line.options;
        if (const auto documentation = Varnix::ShippedDocs::findChecksDocumentation(
                Varnix::ShippedDocs::runningProgramFolder())) {
            options.checksDocumentation = Varnix::Text::pathUri(documentation->generic_u8string());
        }
        return serveStandardStreams(*analyzer, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnix-language-server: %s\n", error.what());
        return 1;
    }
}
