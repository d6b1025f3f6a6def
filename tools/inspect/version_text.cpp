/*
 * Composes the version report from the built-in version constants and, on Windows, the version
 * resource of the running program.
 */
#include "version_text.h"

#include "varnix/version.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

namespace Varnix::Inspect {
namespace {

#ifdef _WIN32
// "1.0.0.0 (version resource of C:\\...\\varnix-inspect.exe)", or why there is none.
std::string ownVersionResource() {
    char path[MAX_PATH] = "";
    // Failures here and below come back as text in parentheses, so the report still gets its line.
    if (GetModuleFileNameA(nullptr, path, sizeof path) == 0) return "(the program's path is unknown)";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // A size of 0 ends the test before info is used. The pointer set by VerQueryValueA leads into
    // info, so the vector must outlive each use of fixed.
    if (size == 0 || !GetFileVersionInfoA(path, 0, size, info.data()) ||
        !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed) {
        return std::string("(no version resource in ") + path + ")";
    }
    // Each 32-bit half packs two numbers, high word first: 0x00010002 and 0x00030004 give 1.2.3.4.
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
           "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS)) +
           " (version resource of " + path + ")";
}
#endif

}  // namespace

std::string versionText() {
    std::string text = std::string("varnix-inspect ") + VARNIX_INSPECT_VERSION + "\n" +
                       "loader: the Varnix " + VARNIX_VERSION_STRING +
                       " library's own code, built into the program (it does not load varnix.dll)\n";
#ifdef _WIN32
    text += "file version: " + ownVersionResource() + "\n";
#endif
    return text;
}

}  // namespace Varnix::Inspect
