// The language server's message loop, driven by a client the input describes:
// documents opened, changed whole and by ranges (in the negotiated position
// encoding), closed, requests on them, and bad frames among the messages. The
// client keeps its own copy of every text; after the sequence the server's copy
// must equal it, and a last request must be answered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "analysis/inspector_analyzer.h"
#include "protocol/frame_reader.h"
#include "protocol/frame_writer.h"
#include "server/language_server.h"

namespace {

using nlohmann::json;
using namespace Varnix::LanguageServer;

// Prints at most the first 2000 bytes of the detail, then aborts, because libFuzzer records a
// finding when the process dies.
[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "language server fuzzer: %s\n%s\n", what, detail.substr(0, 2000).c_str());
    std::abort();
}

// A forward-only cursor over the fuzz bytes that does not own them. Past the end `byte()` returns
// 0 without moving, so a step that runs out of input still finishes, with zeros as its choices.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : bytes(reinterpret_cast<const char*>(data), size) {}
    bool empty() const { return at >= bytes.size(); }
    unsigned byte() { return empty() ? 0 : static_cast<unsigned char>(bytes[at++]); }
    // Up to 64 bytes as text, made valid UTF-8 ('?' for what is not), so that the
    // client's copy is the text the server receives.
    std::string text() {
        const std::size_t length = std::min<std::size_t>(byte() % 64, bytes.size() - std::min(at, bytes.size()));
        std::string raw(bytes.substr(at, length));
        at += length;
        // Dumping with the `replace` handler turns invalid UTF-8 into U+FFFD, and parsing takes
        // the JSON escapes off again. The result can be longer than the bytes read: a lone 0xFF
        // becomes three bytes. Without this, `dump()` in `notify` would throw on invalid text.
        json probe = raw;
        return json::parse(probe.dump(-1, ' ', false, json::error_handler_t::replace)).get<std::string>();
    }

private:
    std::string_view bytes;
    std::size_t at = 0;
};

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The protocol's position of a byte offset, counted by the client: lines end at
// "\n", "\r\n" or "\r"; columns in UTF-8 bytes or UTF-16 units.
json positionOf(const std::string& text, std::size_t offset, bool utf8) {
    std::size_t line = 0, column = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++line;
            column = 0;
        } else if (c != '\r') {
            // UTF-16 units are counted at a character's first byte only. A lead of 0xF0 or more
            // starts a four-byte sequence, which is a surrogate pair: "é" followed by an emoji is
            // 1 + 2 = 3 units, but 2 + 4 = 6 UTF-8 columns.
            const auto lead = static_cast<unsigned char>(c);
            if (utf8) {
                ++column;
            } else if (!isContinuation(c)) {
                column += lead >= 0xF0 ? 2 : 1;
            }
        }
    }
    return {{"line", line}, {"character", column}};
}

// A byte offset the protocol can name: at a character's start, not inside "\r\n".
std::size_t nameable(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    while (offset > 0 && offset < text.size() && isContinuation(text[offset])) --offset;
    // Offset 2 of "a\r\nb" moves back to 1, before the whole line end, since no line and character
    // pair can name the place between the two.
    if (offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n') --offset;
    return offset;
}

// Takes everything the server writes. Each message must parse as JSON, but only the probe's id is
// looked for; other replies are not compared with anything.
class CapturingSink : public MessageSink {
public:
    void send(const std::string& body) override {
        const json message = json::parse(body, nullptr, false);
        if (message.is_discarded()) fail("the server wrote a message that is not JSON", body);
        if (message.contains("id") && message["id"] == kProbe) probeAnswered = true;
    }
    // Ordinary ids count up from 1 and a run makes at most 201 requests, so none can be mistaken
    // for the probe.
    static constexpr int kProbe = 1'000'000;
    bool probeAnswered = false;
};

class Client {
public:
    explicit Client(bool utf8Columns) : utf8(utf8Columns), server(*analyzer, sink, ServerOptions{}), reader(1 << 20) {
        json capabilities = json::object();
        // When the client offers no encoding, the protocol's default is UTF-16, which is what
        // `positionOf` counts when `utf8` is false.
        if (utf8) capabilities["general"]["positionEncodings"] = {"utf-8"};
        request("initialize", {{"capabilities", capabilities}});
        notify("initialized", json::object());
    }

    void step(Input& input) {
        const std::string uri = input.byte() % 2 ? "file:///a.xml" : "file:///b.xml";
        const auto open = texts.find(uri);
        switch (input.byte() % 8) {
        case 0:
            // Opening a document that is already open is allowed here; the newer text then
            // replaces the client's copy.
            texts[uri] = input.text();
            notify("textDocument/didOpen", {{"textDocument", {{"uri", uri}, {"languageId", "xml"}, {"version", ++version}, {"text", texts[uri]}}}});
            break;
        case 1:
            if (open == texts.end()) break;
            open->second = input.text();
            change(uri, {{"text", open->second}});
            break;
        case 2: {
            if (open == texts.end()) break;
            std::string& text = open->second;
            // Scales a byte to the text's length: 0 is the start, 255 the end, and 128 in a
            // 10-byte text gives 1280 / 255 = 5.
            std::size_t begin = nameable(text, input.byte() * text.size() / 255);
            std::size_t end = nameable(text, input.byte() * text.size() / 255);
            if (end < begin) std::swap(begin, end);
            const std::string replacement = input.text();
            // Both positions must be computed before `replace`, because a change's range refers to
            // the text as it was before the change.
            const json range = {{"start", positionOf(text, begin, utf8)}, {"end", positionOf(text, end, utf8)}};
            text.replace(begin, end - begin, replacement);
            change(uri, {{"range", range}, {"text", replacement}});
            break;
        }
        case 3:
            // The document may be closed and the position may lie beyond its text.
            request("textDocument/hover", {{"textDocument", {{"uri", uri}}}, {"position", {{"line", input.byte() % 4}, {"character", input.byte()}}}});
            break;
        case 4: {
            const json at = {{"line", input.byte() % 4}, {"character", input.byte()}};
            request("textDocument/codeAction", {{"textDocument", {{"uri", uri}}}, {"range", {{"start", at}, {"end", at}}}, {"context", {{"diagnostics", json::array()}}}});
            break;
        }
        case 5: request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri}}}}); break;
        case 6:
            // The close is sent even for a document that is not open.
            if (open != texts.end()) texts.erase(open);
            notify("textDocument/didClose", {{"textDocument", {{"uri", uri}}}});
            break;
        case 7: badFrame(input.byte()); break;
        }
        // Passing a time one hour ahead lets a delayed check fall due without waiting. Exhausted
        // input reads as 0, so this also runs then.
        if (input.byte() % 4 == 0) server.runDueCheck(Clock::now() + std::chrono::hours(1), [] {});
    }

    void finish() {
        for (const auto& [uri, text] : texts) {
            const auto held = server.documentSync()->current(uri);
            if (!held) fail("an open document is not open in the server", uri);
            if (held->text != text) fail("the server's text is not the client's", "server: " + held->text + "\nclient: " + text);
        }
        // Sent directly, not through `request`, to keep the fixed id. An error reply counts as an
        // answer too, as the document may be closed.
        send(json{{"jsonrpc", "2.0"}, {"id", CapturingSink::kProbe}, {"method", "textDocument/documentSymbol"},
                  {"params", {{"textDocument", {{"uri", "file:///a.xml"}}}}}}.dump());
        if (!sink.probeAnswered) fail("the last request was not answered", "");
    }

private:
    // One counter serves both documents, so the version each of them sees always rises.
    void change(const std::string& uri, json contentChange) {
        notify("textDocument/didChange",
               {{"textDocument", {{"uri", uri}, {"version", ++version}}}, {"contentChanges", json::array({std::move(contentChange)})}});
    }
    void notify(const char* method, json params) {
        send(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump());
    }
    void request(const char* method, json params) {
        send(json{{"jsonrpc", "2.0"}, {"id", ++lastId}, {"method", method}, {"params", std::move(params)}}.dump());
    }
    // Bad frames the reader must recover from without losing the next message.
    void badFrame(unsigned kind) {
        // The third frame has a correct length but broken JSON; the others are wrong in their
        // headers. The first lacks a blank line, so the next message's headers follow directly
        // after the junk.
        static const char* const kFrames[] = {"junk line\r\n", "Content-Length: abc\r\n\r\n{}", "Content-Length: 3\r\n\r\n{\"x",
                                              "Content-Length: -5\r\n\r\n{\"jsonrpc\":\"2.0\"}", "Content-Type: x\r\n\r\n"};
        feed(kFrames[kind % (sizeof kFrames / sizeof kFrames[0])]);
    }
    void send(const std::string& body) { feed(framed(body)); }
    void feed(const std::string& bytes) {
        reader.feed(bytes);
        Frame frame;
        // One feed may complete several frames, so the loop drains the reader; only frames of kind
        // `message` reach the server.
        while (reader.next(frame)) {
            if (frame.kind == Frame::Kind::message) server.receive(frame.text);
        }
    }

    bool utf8;
    // The analyzer and sink must stay declared before `server`, which is constructed from
    // references to them and has to be destroyed first.
    std::unique_ptr<DocumentAnalyzer> analyzer = makeInspectorAnalyzer();
    CapturingSink sink;
    LanguageServer server;
    FrameReader reader;
    std::map<std::string, std::string> texts;
    std::int64_t version = 0;
    int lastId = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    // The first byte picks the encoding, odd for UTF-8. Empty input still runs the handshake and
    // the final probe.
    Client client(input.byte() % 2 == 1);
    // The cap of 200 steps bounds the time one long input can take.
    for (int steps = 0; !input.empty() && steps < 200; ++steps) client.step(input);
    client.finish();
    return 0;
}
