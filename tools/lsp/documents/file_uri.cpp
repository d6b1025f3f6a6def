/*
 * Turns a file: URI into a local path by checking scheme and host, decoding percent escapes in one
 * pass, then dropping the slash before a drive letter.
 */
#include "file_uri.h"

namespace Varnix::LanguageServer {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::optional<std::string> localPathOf(std::string_view uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    std::string_view rest = uri.substr(kScheme.size());
    const std::size_t pathStart = rest.find('/');
    const std::string_view host = rest.substr(0, pathStart);
    if (pathStart == std::string_view::npos || (!host.empty() && host != "localhost")) return std::nullopt;
    rest = rest.substr(pathStart);
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An incomplete or non-hex escape stays as written, while "%20" gives 2 * 16 + 0 = 32, a
        // space.
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    // The test runs on the decoded path, so "/C%3A/x" also becomes "C:/x".
    if (path.size() >= 3 && path[0] == '/' && isDriveLetter(path[1]) && path[2] == ':') path.erase(0, 1);  // /C:/...
    return path;
}

}  // namespace Varnix::LanguageServer
