// What the start of a message too large to read says about it: its method and
// the document it is about, so that such a document is still known to the server.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Varnix::LanguageServer {

struct MessageHead {
    std::string method;
    std::string uri;                     // params.textDocument.uri
    nlohmann::json version;  // params.textDocument.version; null when it is not there
};

// Reads the fields that come before the cut; any bytes are accepted.
MessageHead readMessageHead(std::string_view head);

}  // namespace Varnix::LanguageServer
