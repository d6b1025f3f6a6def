// What `varnix-inspect --version` prints.
#pragma once

#include <string>

namespace Varnix::Inspect {

// The program's version and that of the Varnix loader compiled into it (it does
// not load varnix.dll); on Windows also the file version from the program's own
// version resource, the one Explorer and installers read.
std::string versionText();

}  // namespace Varnix::Inspect
