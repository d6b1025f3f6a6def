/*
 * Finds inspect.md relative to the running program and turns its path into a file: URI. An empty
 * path or string stands for failure at each step, so a missing guide raises no error.
 */
#include "checks_documentation.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace Varnix::LanguageServer {
namespace {

namespace fs = std::filesystem;

fs::path ownProgram() {
#ifdef _WIN32
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length equal to the buffer's size means the path was cut off, so it is not used.
    if (length == 0 || length == MAX_PATH) return {};
    return fs::path(path);
#else
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
#endif
}

// '/' and ':' are let through as well, which keeps folder separators and a drive's colon readable
// in the URI.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/' || c == ':';
}

// file:///opt/varnix/..., file:///C:/varnix/...: the path's UTF-8 bytes, '/'
// separated, each byte outside the unreserved ones percent-encoded.
std::string fileUri(const fs::path& path) {
    std::string bytes = path.generic_u8string();
    // "/opt" brings the third slash itself, while "C:/varnix" needs it added.
    std::string uri = bytes.empty() || bytes[0] != '/' ? "file:///" : "file://";
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            uri += c;
        } else {
            uri += '%';
            // The high half of the byte comes first: a space, 0x20, becomes "%20".
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri;
}

}  // namespace

std::string checksDocumentationUri() {
    const fs::path program = ownProgram();
    if (program.empty()) return {};
    const fs::path folder = program.parent_path();
    const fs::path candidates[] = {
        folder / ".." / "share" / "doc" / "varnix" / "inspect.md",  // installed on Linux, and a build folder
        folder / ".." / "docs" / "inspect.md",                      // the Windows archive: tools/
    };
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        // The first candidate that exists wins. Making the path canonical takes the ".." out of
        // the link.
        if (fs::is_regular_file(candidate, error)) return fileUri(fs::weakly_canonical(candidate, error));
    }
    return {};
}

}  // namespace Varnix::LanguageServer
