#include "server_loop.h"

#include <memory>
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
        if (!broken) broken = !writeStandardOutput(framed(body));
    }

private:
    bool broken = false;  // the client has gone; what is left to say is dropped
};

InputEvent::Kind eventKind(Frame::Kind kind) {
    switch (kind) {
    case Frame::Kind::message: return InputEvent::Kind::message;
    case Frame::Kind::error: return InputEvent::Kind::streamError;
    case Frame::Kind::skipped: return InputEvent::Kind::skipped;
    }
    return InputEvent::Kind::streamError;
}

InputEvent eventOf(Frame& frame) { return InputEvent{eventKind(frame.kind), std::move(frame.text), std::move(frame.head), frame.length}; }

void readStandardInputInto(InputQueue& queue, std::size_t maxMessageBytes) {
    FrameReader reader(maxMessageBytes);
    std::vector<char> buffer(std::size_t{64} << 10);
    Frame frame;
    for (;;) {
        std::size_t read = 0;
        try {
            read = readStandardInput(buffer.data(), buffer.size());
            if (read > 0) reader.feed(std::string_view(buffer.data(), read));
            while (reader.next(frame)) queue.push(eventOf(frame));
        } catch (const std::exception&) {
            queue.push(InputEvent{InputEvent::Kind::streamError, "not enough memory to read a message", {}, 0});
        }
        if (read == 0) break;
    }
    queue.push(InputEvent{InputEvent::Kind::end, {}, {}, 0});
}

class Loop {
public:
    Loop(LanguageServer& languageServer, InputQueue& queue) : server(languageServer), input(queue) {}

    void run() {
        while (!finished()) {
            const std::optional<Clock::time_point> due = server.nextCheckDue();
            if (due && *due <= Clock::now()) {
                server.runDueCheck(Clock::now(), [this] { drain(); });
                continue;
            }
            if (std::optional<InputEvent> event = input.waitUntil(due)) handle(*event);
        }
    }

private:
    bool finished() const { return inputEnded || server.exitRequested(); }

    void drain() {
        while (!finished()) {
            std::optional<InputEvent> event = input.tryPop();
            if (!event) return;
            handle(*event);
        }
    }

    void handle(InputEvent& event) {
        switch (event.kind) {
        case InputEvent::Kind::message: server.receive(event.text); break;
        case InputEvent::Kind::streamError: server.receiveStreamError(event.text); break;
        case InputEvent::Kind::skipped: server.receiveSkipped(event.text, event.head, event.length); break;
        case InputEvent::Kind::end: inputEnded = true; break;
        }
    }

    LanguageServer& server;
    InputQueue& input;
    bool inputEnded = false;
};

}  // namespace

int serveStandardStreams(const DocumentAnalyzer& analyzer, const ServerOptions& options) {
    prepareStandardStreams();
    auto input = std::make_shared<InputQueue>();
    // The reader may still be blocked in a read when the server exits; it owns a
    // share of the queue, and the process ends without waiting for it.
    std::thread([input, limit = options.maxMessageBytes()] { readStandardInputInto(*input, limit); }).detach();
    StandardOutputSink sink;
    LanguageServer server(analyzer, sink, options);
    Loop(server, *input).run();
    return server.exitRequested() ? server.exitCode() : 1;
}

}  // namespace Varnix::LanguageServer
