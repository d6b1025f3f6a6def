// Where the description of every check is, for the diagnostics' links: the
// inspector's guide (inspect.md, one section per check) shipped beside the
// server, found from the program's own folder.
#pragma once

#include <string>

namespace Varnix::LanguageServer {

// The file: URI of inspect.md, or empty when no copy is where the installed
// layouts put it (bin/ beside share/doc/varnix/, as the build folder has it too;
// the Windows archive's tools/ beside docs/).
std::string checksDocumentationUri();

}  // namespace Varnix::LanguageServer
