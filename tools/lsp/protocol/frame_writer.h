// The outgoing side of the framing: one header, an empty line, the body.
#pragma once

#include <string>
#include <string_view>

namespace Varnix::LanguageServer {

inline std::string framed(std::string_view body) {
    std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    frame.append(body);
    return frame;
}

}  // namespace Varnix::LanguageServer
