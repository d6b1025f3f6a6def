// The guide the tools ship, inspect.md, with one section per check: where it
// lies as seen from a tool's own folder, in every layout users take the tools in.
#pragma once

#include <filesystem>
#include <optional>

namespace Varnix::ShippedDocs {

// The folder of the running program; the current folder when the system does not say.
std::filesystem::path runningProgramFolder();

// Where the install rules put inspect.md, seen from a tool in `toolFolder`
// (bin/ beside share/doc/varnix/ in the package, tools/ beside docs/ in the
// Windows archive); it need not exist.
std::filesystem::path installedChecksDocumentation(const std::filesystem::path& toolFolder);

// The copy of inspect.md a tool in `toolFolder` links to: the installed one,
// else the build folder's (bin/ beside share/doc/varnix/); nothing when neither
// exists.
std::optional<std::filesystem::path> findChecksDocumentation(const std::filesystem::path& toolFolder);

}  // namespace Varnix::ShippedDocs
