// Random edits, each sent as the incremental change an editor sends, and after
// each the diagnostics the server publishes, its outline and a hover compared
// with those of a fresh server that checks every text whole: whatever the server
// keeps from one version to the next (the text, its lines, the presets it did
// not check again), the result must equal a full check. The collection holds
// tens of presets, a DOCTYPE that declares an entity, CDATA sections and a
// comment that holds a preset; the edits cut tags, values and multi-byte
// characters' neighbours, open and close comments and CDATA sections across
// presets, write entity references and encoding declarations, delete and
// duplicate presets, make ids and names the same, change defaultPreset, break
// the XML and repair it. VARNIX_DIFFERENTIAL_EDITS sets how
// many (default 300), VARNIX_DIFFERENTIAL_SEED the random sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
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

// Presets of every kind the checks tell apart: ids and names used twice, a
// misnamed element, repeated parameters that name the first one's place,
// categories, comments between presets.
std::string startText() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE PresetCollection [<!ENTITY co \"Co\">]>\n"
        "<PresetCollection version=\"1\" categories=\"Audio|Video\" defaultPreset=\"5\">\n"
        "  <Preset name=\"Téléphone\" id=\"a\" rank=\"0x10\">\n"
        "    <Container><MediaFormat>mp4</MediaFormat></Container>\n"
        "    <Stream type=\"audio\"><Codec>eac3</Codec><Bitrate>128k</Bitrate></Stream>\n"
        "    <Stream type=\"video\"><Codec>h264</Codec><FrameRate>29.97</FrameRate></Stream>\n"
        "  </Preset>\r\n";
    for (int index = 1; index < 30; ++index) {
        const std::string n = std::to_string(index);
        switch (index % 5) {
            case 0:
                text += "  <Preset name=\"𝄞 " + n +
                        "\" id=\"a\"><Stream type=\"audio\"><Bitrate>1</Bitrate><Bitrate>2</Bitrate></Stream></Preset>\n";
                break;
            case 1:
                text += "  <Preset name=\"p" + n + "\" id=\"i" + n +
                        "\" category=\"audio\">\n    <Stream type=\"audio\"><Codec><![CDATA[aac]]></Codec></Stream>\n  </Preset>\n";
                break;
            case 2:
                text += "  <!-- preset " + n + " -->\n  <Presett name=\"p1\" id=\"i" + n +
                        "\"><Container><MediaFormat>mkv</MediaFormat></Container></Presett>\n";
                break;
            case 3:
                text += "  <Preset name=\"p" + n + "\" id=\"i" + n +
                        "\" category=\"Video\"><Stream type=\"video\"><Width>1x</Width><Width>2</Width></Stream></Preset>\n";
                break;
            default:
                text += "  <Preset name=\"p" + n + " &co;\" id=\"i1\"/>\n  <!-- <Preset name=\"off\">\n  </Preset> -->\n";
                break;
        }
    }
    return text + "</PresetCollection>\n";
}

// What the edits insert: pieces of markup, values, line breaks and non-ASCII text.
const std::vector<std::string> kPieces = {
    "<", ">", "/>", "</Stream>", "<Stream type=\"video\">", "<Preset id=\"a\">", "</Preset>", "\"", "=",
    "<Bitrate>", "</Bitrate>", "128000", "0x1", "29.97", ":", "é", "𝄞", "\n", "\r\n", " ", "<!--", "-->",
    "<Container>", "<Codec>aac</Codec>", "&amp;", "&", "<?Codec mp3?>", " id=\"a\"", " name=\"p1\"", "i1", "p2",
    "<Preset name=\"new\" id=\"i3\"><Stream type=\"audio\"><Bitrate>1</Bitrate><Bitrate>2</Bitrate></Stream></Preset>\n",
    "<!-- varnix-inspect-ignore duplicate-id -->", "<![CDATA[", "]]>", "<![CDATA[ac3]]>", "&co;", "&eacute;",
    "<!ENTITY x \"X\">", " encoding=\"ISO-8859-1\"", "<!-- <Preset name=\"c\"/>",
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

// The server's analyzer, counting the checks that reused kept presets; or, for
// the fresh server, one that keeps nothing, so that every check is a whole one.
class ObservedAnalyzer : public DocumentAnalyzer {
public:
    explicit ObservedAnalyzer(bool keeping) : inner(makeInspectorAnalyzer(keeping)) {}
    Inspection::Inspection analyze(std::string_view text) const override { return inner->analyze(text); }
    Inspection::Inspection analyzeNamed(std::string_view text, const std::string& name) const override {
        return inner->analyzeNamed(text, name);
    }
    std::vector<Inspection::ValueSpan> hostValues(std::string_view text) const override { return inner->hostValues(text); }
    std::unique_ptr<KeptChecks> keepChecks(const std::string& name) const override {
        return inner->keepChecks(name);
    }
    Inspection::Inspection analyzeAgain(const std::shared_ptr<const std::string>& text, const Inspection::LineIndex& lines,
                                        const std::string& name, const Inspection::Configuration* configuration,
                                        KeptChecks* kept) const override {
        Inspection::Inspection inspection = inner->analyzeAgain(text, lines, name, configuration, kept);
        if (kept && kept->reusedLast()) ++reused;
        return inspection;
    }
    HostValues hostValuesAt(std::string_view text, std::size_t offset, const KeptChecks* kept) const override {
        return inner->hostValuesAt(text, offset, kept);
    }

    std::unique_ptr<DocumentAnalyzer> inner;
    mutable std::size_t reused = 0;
};

class Client {
public:
    explicit Client(bool keeping) : analyzer(keeping), server(analyzer, sink, ServerOptions{}) {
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
    json askForOutline() { return ask("textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}); }
    json askForHover(const json& position) {
        return ask("textDocument/hover", {{"textDocument", {{"uri", kUri}}}, {"position", position}});
    }
    json ask(const char* method, const json& params) {
        const int id = ++requests;
        send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
        for (const json& message : sink.messages) {
            if (message.contains("id") && message["id"] == id) return message["result"];
        }
        return "no answer";
    }

    ObservedAnalyzer analyzer;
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

// A whole preset of the text, from a "<Preset" to the end of the line of its end tag.
bool randomPreset(const std::string& text, std::mt19937& random, std::size_t& begin, std::size_t& end) {
    const std::size_t found = text.find("<Preset", std::uniform_int_distribution<std::size_t>(0, text.size())(random));
    if (found == std::string::npos || text.compare(found, 17, "<PresetCollection") == 0) return false;
    const std::size_t close = text.find("</Preset", found);
    const std::size_t lineEnd = text.find('\n', close == std::string::npos ? found : close);
    if (lineEnd == std::string::npos) return false;
    begin = found;
    end = lineEnd + 1;
    return true;
}

// A place inside a value: before the end of an attribute's value or of a text.
std::size_t randomValueEnd(const std::string& text, std::mt19937& random) {
    const std::size_t from = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    const std::size_t found = text.find(random() % 2 ? "\">" : "</", from);
    if (found == std::string::npos || text.compare(found, 19, "</PresetCollection>") == 0) return text.find("</");
    return found;
}

// The one change from `from` to `to`: the bytes between their common start and end.
void changeBetween(const std::string& from, const std::string& to, std::size_t& begin, std::size_t& end, std::string& inserted) {
    begin = static_cast<std::size_t>(std::mismatch(from.begin(), from.begin() + static_cast<long>(std::min(from.size(), to.size())), to.begin()).first - from.begin());
    std::size_t same = 0;
    while (same < std::min(from.size(), to.size()) - begin && from[from.size() - 1 - same] == to[to.size() - 1 - same]) ++same;
    end = from.size() - same;
    inserted = to.substr(begin, to.size() - same - begin);
}

std::size_t presetsIn(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("<Preset "); at != std::string::npos; at = text.find("<Preset ", at + 1)) ++count;
    return count;
}

std::size_t editCount() {
    const char* set = std::getenv("VARNIX_DIFFERENTIAL_EDITS");
    return set && *set ? static_cast<std::size_t>(std::strtoul(set, nullptr, 10)) : 300;
}

TEST(Differential, IncrementalChangesEndInTheResultsOfAFullCheck) {
    const char* seed = std::getenv("VARNIX_DIFFERENTIAL_SEED");
    std::mt19937 random(seed && *seed ? static_cast<std::mt19937::result_type>(std::strtoul(seed, nullptr, 10)) : 20261225);
    const std::string start = startText();
    Client editor(true);
    editor.open(start);
    std::string text = start;
    const std::size_t edits = editCount();
    std::string lastGood = start;
    std::size_t checkedWhole = 0, checkedBroken = 0, brokenFor = 0;
    for (std::size_t edit = 0; edit < edits; ++edit) {
        std::size_t begin = randomOffset(text, random);
        std::size_t end = randomOffset(text, random);
        if (end < begin) std::swap(begin, end);
        if (end - begin > 40) end = begin;  // mostly short cuts; a long one only now and then
        std::string inserted = random() % 4 == 0 ? std::string() : kPieces[random() % kPieces.size()];
        const auto kind = random() % 10;
        if (kind == 0 && randomPreset(text, random, begin, end)) {
            inserted.clear();  // a preset deleted
        } else if (kind == 1 && randomPreset(text, random, begin, end)) {
            inserted = text.substr(begin, end - begin);  // a preset written twice
            end = begin;
        } else if (kind == 2 && text.find("defaultPreset=\"") != std::string::npos) {
            begin = text.find("defaultPreset=\"") + 15;  // another default preset
            end = text[begin] >= '0' && text[begin] <= '9' ? begin + 1 : begin;
            inserted = std::to_string(random() % 40);
        } else if (kind < 6 && randomValueEnd(text, random) != std::string::npos) {
            begin = end = randomValueEnd(text, random);  // typed into a value, or a character of it deleted
            if (random() % 3 == 0 && begin > 0 && std::isalnum(static_cast<unsigned char>(text[begin - 1]))) --begin;
            inserted = begin < end ? "" : std::string(1, "0123456789xk:."[random() % 14]);
        }
        if (brokenFor > 3 && random() % 2 == 0) {  // repaired: the last well-formed text again
            changeBetween(text, lastGood, begin, end, inserted);
        } else if (presetsIn(text) < 5 || brokenFor > 25) {  // repaired: the whole text written again
            begin = 0;
            end = text.size();
            inserted = start;
        }
        const json range = {{"start", positionOf(text, begin)}, {"end", positionOf(text, end)}};
        text.replace(begin, end - begin, inserted);
        editor.send({{"jsonrpc", "2.0"},
                     {"method", "textDocument/didChange"},
                     {"params", {{"textDocument", {{"uri", kUri}, {"version", static_cast<int>(edit) + 2}}},
                                 {"contentChanges", {{{"range", range}, {"text", inserted}}}}}}});
        const json outline = editor.askForOutline();
        Client fresh(false);
        fresh.open(text);
        const json published = editor.sink.lastDiagnostics();
        const std::string after = "after edit " + std::to_string(edit) + ", the text:\n" + text;
        ASSERT_TRUE(published.is_array()) << "nothing published " << after;
        ASSERT_EQ(published, fresh.sink.lastDiagnostics()) << after;
        ASSERT_EQ(outline, fresh.askForOutline()) << after;
        const json hovered = positionOf(text, randomOffset(text, random));
        ASSERT_EQ(editor.askForHover(hovered), fresh.askForHover(hovered)) << "hover at " << hovered.dump() << " " << after;
        editor.sink.messages.clear();
        // A changed document element or header leaves a document the server is
        // idle for or checks whole, and so do text between presets and a number
        // that fails the load: as broken, all of them.
        const auto whole = [](const json& d) {
            return d["code"] == "malformed-xml" || d["code"] == "empty-preset" || d["code"] == "unreadable-number";
        };
        const std::size_t header = start.find('\n', start.find("<PresetCollection"));
        const bool wellFormed = std::none_of(published.begin(), published.end(), whole) &&
                                text.compare(0, header, start, 0, header) == 0 &&
                                text.find("</PresetCollection>") != std::string::npos;
        (wellFormed ? checkedWhole : checkedBroken) += 1;
        if (wellFormed) lastGood = text;
        brokenFor = wellFormed ? 0 : brokenFor + 1;
    }
    // Both kinds of text were met often: the edits do not just break the XML for
    // good; and many checks reused the presets the edit did not touch.
    EXPECT_GT(checkedWhole, edits / 10);
    EXPECT_GT(checkedBroken, edits / 10);
    EXPECT_GT(editor.analyzer.reused, edits / 10);
    std::printf("%zu edits: %zu well-formed texts, %zu broken, %zu checks that reused kept presets\n", edits, checkedWhole,
                checkedBroken, editor.analyzer.reused);
}

}  // namespace
}  // namespace Varnix::LanguageServer
