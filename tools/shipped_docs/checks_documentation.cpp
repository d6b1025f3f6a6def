/*
 * Locates the guide relative to the running program, so the current folder matters only when the
 * system cannot name the program. findChecksDocumentation tries the installed place before the
 * build folder's and takes the first regular file.
 */
#include "varnix_shipped_docs/checks_documentation.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

// Set by the install rules: inspect.md as seen from the tools' folder.
#ifndef VARNIX_CHECKS_DOCUMENTATION_FROM_TOOL
#define VARNIX_CHECKS_DOCUMENTATION_FROM_TOOL "../share/doc/varnix/inspect.md"
#endif

namespace Varnix::ShippedDocs {
namespace {

namespace fs = std::filesystem;

// The build folder's copy, which its CMakeLists.txt makes beside bin/.
constexpr const char* kBuildFolderCopy = "../share/doc/varnix/inspect.md";

fs::path runningProgram() {
#ifdef _WIN32
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer's size means the name was cut, so it counts as unknown, like a
    // failure.
    if (length == 0 || length >= path.size()) return {};
    return fs::path(std::wstring(path.data(), length));
#else
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
#endif
}

}  // namespace

fs::path runningProgramFolder() {
    const fs::path program = runningProgram();
    if (!program.empty()) return program.parent_path();
    std::error_code error;
    return fs::current_path(error);
}

fs::path installedChecksDocumentation(const fs::path& toolFolder) {
    // Folds ".." by text alone, without reading the disk: with the default path, "/opt/v/bin"
    // gives "/opt/v/share/doc/varnix/inspect.md".
    return (toolFolder / VARNIX_CHECKS_DOCUMENTATION_FROM_TOOL).lexically_normal();
}

std::optional<fs::path> findChecksDocumentation(const fs::path& toolFolder) {
    for (const fs::path& candidate :
         {installedChecksDocumentation(toolFolder), (toolFolder / kBuildFolderCopy).lexically_normal()}) {
        std::error_code error;
        // With the error_code a candidate that cannot be examined counts as absent instead of
        // throwing.
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace Varnix::ShippedDocs
