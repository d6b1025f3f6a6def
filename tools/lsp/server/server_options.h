// What the command line can change about the server.
#pragma once

#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

#include "varnix_inspection/configuration.h"

namespace Varnix::LanguageServer {

using Clock = std::chrono::steady_clock;

// The defaults, and what the command line and the client's settings may set
// them to; the usage text and the messages that refuse a value say them from here.
inline constexpr unsigned long kDefaultDebounceMilliseconds = 200;
inline constexpr unsigned long kMaxDebounceMilliseconds = 60'000;
inline constexpr unsigned long kDefaultDocumentMebibytes = 64;
inline constexpr unsigned long kMaxDocumentMebibytes = 1024;
// "milliseconds from 0 to 60000", "a size from 1 to 1024": what a setting takes.
inline std::string debounceRange() { return "milliseconds from 0 to " + std::to_string(kMaxDebounceMilliseconds); }
inline std::string documentSizeRange() { return "a size from 1 to " + std::to_string(kMaxDocumentMebibytes); }

struct ServerOptions {
    // How long after the last change a document is checked; typing goes on unchecked until it pauses.
    std::chrono::milliseconds debounce{kDefaultDebounceMilliseconds};
    // Larger documents get one diagnostic saying so instead of being checked.
    std::size_t maxDocumentBytes = std::size_t{kDefaultDocumentMebibytes} << 20;
    // A document whose element is not a PresetCollection gets one hint saying the
    // server is idle for it, instead of no diagnostics at all.
    bool idleHint = false;
    // The team's configuration from the client's settings; when none, each
    // document gets the file the command line finds from its folder upward.
    std::optional<Inspection::Configuration> teamConfiguration;
    // The URI of the checks' guide (inspect.md) the diagnostics link to; empty: no links.
    std::string checksDocumentation;

    // Larger messages are skipped unread. A document's text in JSON takes about
    // its own size (more with many escapes): four times that leaves room.
    std::size_t maxMessageBytes() const {
        constexpr std::size_t kRoom = std::size_t{1} << 20;
        const std::size_t most = std::numeric_limits<std::size_t>::max();
        return maxDocumentBytes > (most - kRoom) / 4 ? most : maxDocumentBytes * 4 + kRoom;
    }
};

}  // namespace Varnix::LanguageServer
