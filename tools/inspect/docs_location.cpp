/*
 * Builds the documentation's path from the running program's own file: programPath asks the system
 * for it, and documentationPath joins its folder with the relative install path. When the
 * program's path cannot be had, the current folder takes its place.
 */
#include "docs_location.h"

#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

// Set by the install rules: docs/inspect.md as seen from the tool's folder.
#ifndef VARNIX_INSPECT_DOCS_FROM_TOOL
#define VARNIX_INSPECT_DOCS_FROM_TOOL "../docs/inspect.md"
#endif

namespace Varnix::Inspect {
namespace {

std::string programPath() {
    std::vector<char> buffer(4096);
#ifdef _WIN32
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) return {};
    return std::string(buffer.data(), length);
#else
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink adds no closing null and cuts without an error, so a full buffer counts as a cut
    // path.
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
#endif
}

}  // namespace

std::string documentationPath() {
    const std::filesystem::path program = programPath();
    const std::filesystem::path folder = program.empty() ? std::filesystem::current_path() : program.parent_path();
    // Resolves the dots as text, without looking at the disk: /opt/tool/bin with the default gives
    // /opt/tool/docs/inspect.md.
    return (folder / VARNIX_INSPECT_DOCS_FROM_TOOL).lexically_normal().string();
}

}  // namespace Varnix::Inspect
