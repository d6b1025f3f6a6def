// What the command line can change about the server.
#pragma once

#include <chrono>
#include <cstddef>

namespace Varnix::LanguageServer {

using Clock = std::chrono::steady_clock;

struct ServerOptions {
    // How long after the last change a document is checked; typing goes on unchecked until it pauses.
    std::chrono::milliseconds debounce{200};
    // Larger documents get one diagnostic saying so instead of being checked.
    std::size_t maxDocumentBytes = std::size_t{64} << 20;
    // Larger messages are skipped unread.
    std::size_t maxMessageBytes = std::size_t{256} << 20;
};

}  // namespace Varnix::LanguageServer
