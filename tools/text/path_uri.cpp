/*
 * Picks the URI's prefix from the first one or two characters, then converts the path byte by
 * byte, so a character of several bytes becomes several escapes.
 */
#include "varnix_text/path_uri.h"

#include "varnix_text/hex_digits.h"

namespace Varnix::Text {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isUnreserved(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string pathUri(std::string_view path) {
    const bool drive = path.size() >= 2 && path[1] == ':' && isAsciiLetter(path[0]);
    const bool absolute = drive || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
    // A rooted path gets two slashes because its own first one is the third.
    std::string uri = drive ? "file:///" + std::string(path.substr(0, 2)) : absolute ? "file://" : "";
    // The drive is already in the prefix; here its colon would become "%3A".
    for (std::size_t at = drive ? 2 : 0; at < path.size(); ++at) {
        const char c = path[at];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/') {
            uri += '/';
        } else if (isUnreserved(c)) {
            uri += c;
        } else {
            uri += '%' + hexDigits(byte, 2, HexCase::upper);
        }
    }
    return uri;
}

}  // namespace Varnix::Text
