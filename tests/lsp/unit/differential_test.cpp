// Random edits, each sent as the incremental change an editor sends, and after
// each the diagnostics the server publishes compared with those of a fresh
// server opened on the same text: whatever the server keeps from one version to
// the next (the text, its lines, the last check), the result must equal a full
// check. The edits cut tags, values and multi-byte characters' neighbours, break
// the XML and repair it. VARNIX_DIFFERENTIAL_EDITS sets how many (default 300).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "analysis/inspector_analyzer.h"
#include "server/language_server.h"

namespace Varnix::LanguageServer {
namespace {

using nlohmann::json;

const char* const kUri = "file:///differential.xml";

const std::string kStart =
    "<?xml version=\"1.0\"?>\n"
    "<PresetCollection version=\"1\" defaultPreset=\"1\">\n"
    "  <Preset name=\"Téléphone\" id=\"a\" rank=\"0x10\">\n"
    "    <Container><MediaFormat>mp4</MediaFormat></Container>\n"
    "    <Stream type=\"audio\"><Codec>eac3</Codec><Bitrate>128k</Bitrate></Stream>\n"
    "    <Stream type=\"video\"><Codec>h264</Codec><FrameRate>29.97</FrameRate></Stream>\n"
    "  </Preset>\r\n"
    "  <Preset name=\"𝄞 audio\" id=\"a\"><Stream type=\"audio\"><Bitrate>1</Bitrate><Bitrate>2</Bitrate></Stream></Preset>\n"
    "</PresetCollection>\n";

// What the edits insert: pieces of markup, values, line breaks and non-ASCII text.
const std::vector<std::string> kPieces = {
    "<", ">", "/>", "</Stream>", "<Stream type=\"video\">", "<Preset id=\"a\">", "</Preset>", "\"", "=",
    "<Bitrate>", "</Bitrate>", "128000", "0x1", "29.97", ":", "é", "𝄞", "\n", "\r\n", " ", "<!--", "-->",
    "<Container>", "<Codec>aac</Codec>", "&amp;", "&", "<?Codec mp3?>",
};

class CapturingSink : public MessageSink {
public:
    void send(const std::string& body) override { messages.push_back(json::parse(body)); }
    // The diagnostics of the last publication.
    json lastDiagnostics() const {
        for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
            if ((*message).value("method", "") == "textDocument/publishDiagnostics") return (*message)["params"]["diagnostics"];
        }
        return nullptr;
    }
    std::vector<json> messages;
};

class Client {
public:
    Client() : analyzer(makeInspectorAnalyzer()), server(*analyzer, sink, ServerOptions{}) {
        send({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}});
    }
    void send(const json& message) { server.receive(message.dump()); }
    void open(const std::string& text) {
        send({{"jsonrpc", "2.0"},
              {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", kUri}, {"languageId", "xml"}, {"version", 1}, {"text", text}}}}}});
        server.runDueCheck(Clock::now() + std::chrono::hours(1), [] {});
    }
    // A request answers from the current text, checking it first if need be.
    void askForOutline() {
        send({{"jsonrpc", "2.0"}, {"id", ++requests}, {"method", "textDocument/documentSymbol"}, {"params", {{"textDocument", {{"uri", kUri}}}}}});
    }

    std::unique_ptr<DocumentAnalyzer> analyzer;
    CapturingSink sink;
    LanguageServer server;
    int requests = 0;
};

// A UTF-8 offset as the protocol's position: 0-based line, UTF-16 units.
json positionOf(const std::string& text, std::size_t offset) {
    std::size_t line = 0, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        const bool lineEnd = text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        if (lineEnd) {
            ++line;
            lineStart = i + 1;
        }
    }
    std::size_t units = 0;
    for (std::size_t i = lineStart; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        units += byte >= 0xF0 ? 2 : 1;        // four-byte characters are two UTF-16 units
    }
    return {{"line", line}, {"character", units}};
}

bool startsCharacter(const std::string& text, std::size_t offset) {
    return offset >= text.size() || (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

// A random offset at a character's start, not between the two bytes of "\r\n".
std::size_t randomOffset(const std::string& text, std::mt19937& random) {
    std::size_t offset = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    while (!startsCharacter(text, offset) || (offset > 0 && offset < text.size() && text[offset - 1] == '\r' && text[offset] == '\n')) {
        --offset;
    }
    return offset;
}

std::size_t editCount() {
    const char* set = std::getenv("VARNIX_DIFFERENTIAL_EDITS");
    return set && *set ? static_cast<std::size_t>(std::strtoul(set, nullptr, 10)) : 300;
}

TEST(Differential, IncrementalChangesEndInTheDiagnosticsOfAFullCheck) {
    std::mt19937 random(20261225);
    Client editor;
    editor.open(kStart);
    std::string text = kStart;
    const std::size_t edits = editCount();
    std::size_t checkedWhole = 0, checkedBroken = 0, brokenFor = 0;
    for (std::size_t edit = 0; edit < edits; ++edit) {
        std::size_t begin = randomOffset(text, random);
        std::size_t end = randomOffset(text, random);
        if (end < begin) std::swap(begin, end);
        if (end - begin > 40) end = begin;  // mostly short cuts; a long one only now and then
        std::string inserted = random() % 4 == 0 ? std::string() : kPieces[random() % kPieces.size()];
        if (text.size() < 40 || brokenFor > 25) {  // repaired: the whole text written again
            begin = 0;
            end = text.size();
            inserted = kStart;
        }
        const json range = {{"start", positionOf(text, begin)}, {"end", positionOf(text, end)}};
        text.replace(begin, end - begin, inserted);
        editor.send({{"jsonrpc", "2.0"},
                     {"method", "textDocument/didChange"},
                     {"params", {{"textDocument", {{"uri", kUri}, {"version", static_cast<int>(edit) + 2}}},
                                 {"contentChanges", {{{"range", range}, {"text", inserted}}}}}}});
        editor.askForOutline();
        Client fresh;
        fresh.open(text);
        const json published = editor.sink.lastDiagnostics();
        ASSERT_TRUE(published.is_array()) << "nothing published after edit " << edit;
        ASSERT_EQ(published, fresh.sink.lastDiagnostics()) << "after edit " << edit << ", the text:\n" << text;
        editor.sink.messages.clear();
        const bool wellFormed = std::none_of(published.begin(), published.end(),
                                             [](const json& d) { return d["code"] == "malformed-xml"; });
        (wellFormed ? checkedWhole : checkedBroken) += 1;
        brokenFor = wellFormed ? 0 : brokenFor + 1;
    }
    // Both kinds of text were met often: the edits do not just break the XML for good.
    EXPECT_GT(checkedWhole, edits / 10);
    EXPECT_GT(checkedBroken, edits / 10);
}

}  // namespace
}  // namespace Varnix::LanguageServer
