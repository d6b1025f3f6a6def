// Where the inspector's documentation lies once installed, beside the tool: the
// SARIF log's rules link their sections there.
#pragma once

#include <string>

namespace Varnix::Inspect {

// The absolute path of docs/inspect.md of the installed layout, found from this
// program's own location (it need not exist, as in a build folder).
std::string documentationPath();

}  // namespace Varnix::Inspect
