// Messages read from the client, handed from the reading thread to the server's
// thread. The reader is the server's only other thread: it lets the server wait
// for a message and for the next due check at the same time, the same way on
// every platform. Document notifications are applied by the reader as they come
// (document_sync.h); the queue holds only which document changed, once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "../protocol/json_rpc.h"
#include "document_sync.h"
#include "server_options.h"

namespace Varnix::LanguageServer {

struct InputEvent {
    // streamError carries what to log in `problem`.
    enum class Kind { message, document, streamError, end };
    Kind kind = Kind::end;
    IncomingMessage message;  // for Kind::message
    DocumentEvent document;   // for Kind::document
    std::string problem;
    std::uint64_t arrival = 0;  // set by push: the events in the order they came
};

class InputQueue {
public:
    // A change of a document that already has an opening or change waiting is
    // not queued again: the server takes the current text when it gets to it.
    void push(InputEvent event);
    // The next event, waiting for it until `deadline` (for ever without one); nothing when the time is up.
    std::optional<InputEvent> waitUntil(std::optional<Clock::time_point> deadline);
    std::optional<InputEvent> tryPop();
    // How many events have come in so far.
    std::uint64_t arrived() const;

private:
    std::optional<InputEvent> popLocked();
    bool waitingAlready(const DocumentEvent& change) const;

    mutable std::mutex mutex;
    std::condition_variable arrivedEvent;
    std::deque<InputEvent> events;
    std::uint64_t pushed = 0;
};

}  // namespace Varnix::LanguageServer
