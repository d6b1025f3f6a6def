// What the command line can change about the server.
#pragma once

#include <chrono>
#include <cstddef>
#include <limits>

namespace Varnix::LanguageServer {

using Clock = std::chrono::steady_clock;

struct ServerOptions {
    // How long after the last change a document is checked; typing goes on unchecked until it pauses.
    std::chrono::milliseconds debounce{200};
    // Larger documents get one diagnostic saying so instead of being checked.
    std::size_t maxDocumentBytes = std::size_t{64} << 20;

    // Larger messages are skipped unread. A document's text in JSON takes about
    // its own size (more with many escapes): four times that leaves room.
    std::size_t maxMessageBytes() const {
        constexpr std::size_t kRoom = std::size_t{1} << 20;
        const std::size_t most = std::numeric_limits<std::size_t>::max();
        return maxDocumentBytes > (most - kRoom) / 4 ? most : maxDocumentBytes * 4 + kRoom;
    }
};

}  // namespace Varnix::LanguageServer
