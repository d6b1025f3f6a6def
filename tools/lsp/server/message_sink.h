// Where the server's outgoing messages go: the client's stream, or a test.
#pragma once

#include <string>

namespace Varnix::LanguageServer {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void send(const std::string& body) = 0;
};

}  // namespace Varnix::LanguageServer
