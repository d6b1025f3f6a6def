/*
 * Runs the server on two threads joined by one queue. The reader thread cuts standard input into
 * frames, applies document notifications to the shared document sync at once and queues an event
 * for what the server must hear of. The calling thread runs the loop, which alone calls into the
 * server while it serves: it takes events in order and runs checks when they fall due. After an
 * exit request the reader may still be blocked in a read, so it is stopped before it is joined.
 */
#include "server_loop.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "../protocol/frame_reader.h"
#include "../protocol/frame_writer.h"
#include "input_queue.h"
#include "language_server.h"
#include "standard_streams.h"

namespace Varnix::LanguageServer {
namespace {

class StandardOutputSink : public MessageSink {
public:
    void send(const std::string& body) override {
        // After the first failed write, later messages are neither framed nor written. The failure
        // is not reported to the caller, so the loop runs on until exit or the end of the input.
        if (!broken) broken = !writeStandardOutput(framed(body));
    }

private:
    bool broken = false;  // the client has gone; what is left to say is dropped
};

InputEvent documentEvent(DocumentEvent event) {
    InputEvent input;
    input.kind = InputEvent::Kind::document;
    input.document = std::move(event);
    return input;
}

InputEvent problemEvent(InputEvent::Kind kind, std::string problem) {
    InputEvent input;
    input.kind = kind;
    input.problem = std::move(problem);
    return input;
}

// A message's body: a document notification is applied here and now, anything
// else goes to the server's thread.
void pushMessage(InputQueue& queue, DocumentSync& sync, const std::string& body) {
    try {
        InputEvent input;
        input.message = readMessage(body);
        if (std::optional<DocumentEvent> event = sync.take(input.message)) {
            queue.push(documentEvent(std::move(*event)));
            return;
        }
        input.kind = InputEvent::Kind::message;
        queue.push(std::move(input));
    } catch (const std::bad_alloc&) {
        // Without a readable message the sync gets the raw body instead. Its event, if there is
        // one, is queued ahead of the error.
        if (std::optional<DocumentEvent> event = sync.takeUnreadable(body)) queue.push(documentEvent(std::move(*event)));
        queue.push(problemEvent(InputEvent::Kind::streamError,
                                "a message of " + std::to_string(body.size()) + " bytes was dropped: not enough memory to read it"));
    }
}

void push(InputQueue& queue, DocumentSync& sync, Frame& frame) {
    switch (frame.kind) {
    case Frame::Kind::message: pushMessage(queue, sync, frame.text); break;
    case Frame::Kind::error: queue.push(problemEvent(InputEvent::Kind::streamError, std::move(frame.text))); break;
    case Frame::Kind::skipped:
        // Only the head and the length of a skipped message are at hand here, not its body.
        if (std::optional<DocumentEvent> event = sync.takeSkipped(frame.head, frame.length)) queue.push(documentEvent(std::move(*event)));
        break;
    }
}

void readStandardInputInto(InputQueue& queue, DocumentSync& sync, const std::atomic<std::size_t>& maxMessageBytes) {
    FrameReader reader(maxMessageBytes.load());
    std::vector<char> buffer(std::size_t{64} << 10);
    Frame frame;
    for (;;) {
        std::size_t read = 0;
        try {
            read = readStandardInput(buffer.data(), buffer.size());
            // Loaded again after each read, because the server's thread can change the limit while
            // this one runs.
            reader.setBodyLimit(maxMessageBytes.load());
            if (read > 0) reader.feed(std::string_view(buffer.data(), read));
            while (reader.next(frame)) push(queue, sync, frame);
        } catch (const std::exception&) {
            // The loop goes on after this when bytes had been read, since read keeps its count
            // outside the try block.
            queue.push(problemEvent(InputEvent::Kind::streamError, "not enough memory to read a message"));
        }
        if (read == 0) break;
    }
    // Pushed after everything else the reader queues: the loop and endReader both take the end
    // event as the sign that no more input follows.
    queue.push(InputEvent{});
}

class Loop {
public:
    Loop(LanguageServer& languageServer, InputQueue& queue) : server(languageServer), input(queue) {}

    void run() {
        while (!finished()) {
            const std::optional<Clock::time_point> due = server.nextCheckDue();
            if (due && *due <= Clock::now()) {
                // Draining may handle an exit or move the next due time, so the loop starts over
                // afterwards instead of using the old value.
                server.runDueCheck(Clock::now(), [this] { drain(); });
                continue;
            }
            // Returns without an event once the due time passes; the next round then runs the
            // check.
            if (std::optional<InputEvent> event = input.waitUntil(due)) handle(*event);
        }
    }

    bool inputEnded() const { return ended; }

private:
    bool finished() const { return ended || server.exitRequested(); }

    void drain() {
        // Tested before each event, so what is queued behind an exit is left unhandled.
        while (!finished()) {
            std::optional<InputEvent> event = input.tryPop();
            if (!event) return;
            handle(*event);
        }
    }

    void handle(InputEvent& event) {
        switch (event.kind) {
        case InputEvent::Kind::message: server.receive(event.message, event.arrival); break;
        case InputEvent::Kind::document: server.receive(event.document); break;
        case InputEvent::Kind::streamError: server.receiveStreamError(event.problem); break;
        case InputEvent::Kind::end: ended = true; break;
        }
    }

    LanguageServer& server;
    InputQueue& input;
    bool ended = false;
};

// After exit the reader is stopped, whether or not the client closes the input,
// and the process ends with it ended: asked again until it says so, since a
// read that had not begun when it was first asked does not see it.
void endReader(InputQueue& input) {
    for (;;) {
        // True means the thread was ended inside its read and will push no end event, so waiting
        // for one would never finish.
        if (stopReadingStandardInput()) return;
        // Other events popped here are dropped, as the server has already exited.
        const std::optional<InputEvent> event = input.waitUntil(Clock::now() + std::chrono::milliseconds(10));
        if (event && event->kind == InputEvent::Kind::end) return;
    }
}

}  // namespace

int serveStandardStreams(const DocumentAnalyzer& analyzer, const ServerOptions& options) {
    // Has to come before the reader starts, which relies on what is set up here.
    prepareStandardStreams();
    auto input = std::make_shared<InputQueue>();
    StandardOutputSink sink;
    LanguageServer server(analyzer, sink, options);
    server.countArrivalsWith([input] { return input->arrived(); });
    // The captured shared pointers keep the queue, the document sync and the limit alive for as
    // long as the reader uses them.
    std::thread reader([input, sync = server.documentSync(), limit = server.messageLimit()] {
        readStandardInputInto(*input, *sync, *limit);
    });
    Loop loop(server, *input);
    loop.run();
    if (!loop.inputEnded()) endReader(*input);
    reader.join();
    // Input that closes without an exit message gives 1, even when shutdown came before.
    return server.exitRequested() ? server.exitCode() : 1;
}

}  // namespace Varnix::LanguageServer
