// Messages read from the client, handed from the reading thread to the server's
// thread. The reader is the server's only other thread: it lets the server wait
// for a message and for the next due check at the same time, the same way on
// every platform.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "server_options.h"

namespace Varnix::LanguageServer {

struct InputEvent {
    // skipped: a message too large to read; `text` says why, `head` is its start
    enum class Kind { message, streamError, skipped, end };
    Kind kind = Kind::end;
    std::string text;
    std::string head;
    std::size_t length = 0;
};

class InputQueue {
public:
    void push(InputEvent event);
    // The next event, waiting for it until `deadline` (for ever without one); nothing when the time is up.
    std::optional<InputEvent> waitUntil(std::optional<Clock::time_point> deadline);
    std::optional<InputEvent> tryPop();

private:
    std::optional<InputEvent> popLocked();

    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<InputEvent> events;
};

}  // namespace Varnix::LanguageServer
