// The server's answers for one checked document, with an analyzer that returns
// fixed findings, values and presets: what goes over the wire for each, with
// positions in the client's encoding on lines with non-ASCII text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/language_server.h"

namespace Varnix::LanguageServer {
namespace {

using nlohmann::json;

// Line 1 holds a two-byte, a three-byte and a four-byte character before the
// value "128k" (bytes 36..40 of the line); in UTF-16 it starts at column 31.
const std::string kText =
    "<PresetCollection>\n"
    "  <Preset name=\"é€𝄞\"><Bitrate>128k</Bitrate></Preset>\n"
    "  <Preset/>\n"
    "</PresetCollection>\n";
constexpr std::size_t kLine1 = 19;
constexpr std::size_t kValue = kLine1 + 36;

// Finds the first occurrence, so a needle must be unique or meant for the first place; "</Preset>"
// with its closing bracket does not match the collection's end tag.
std::size_t offsetOf(const std::string& needle) { return kText.find(needle); }

class FixedAnalyzer : public DocumentAnalyzer {
public:
    // The one method overridden, so whatever check the server runs has to end up here for the
    // fixed results to appear.
    Inspection::Inspection analyze(std::string_view text) const override {
        using Inspection::Severity;
        using Inspection::TextRange;
        Inspection::Inspection inspection;
        inspection.text = std::string(text);
        inspection.lines = Inspection::LineIndex(text);
        // A text other than kText yields no findings, presets or values, which the last test uses
        // to tell a check of the new text from the old results.
        if (text != kText) return inspection;
        inspection.findings.push_back(finding(Inspection::CheckId::partialNumber, Severity::error, "Bitrate \"128k\" is read as 128",
                                              {kValue, kValue + 4},
                                              Inspection::Fix{{kValue, kValue + 4}, "128000", "write 128000"}));
        // Added after the finding on the value although it starts earlier in the line, and without
        // a fix, so that it can be shown but offers no quick fix.
        inspection.findings.push_back(finding(Inspection::CheckId::hexNumber, Severity::note, "a note", {kLine1 + 2, kLine1 + 9}));
        inspection.presets.push_back(
            {"é€𝄞", 0, TextRange{kLine1 + 2, kLine1 + 59}, TextRange{offsetOf("é"), offsetOf("\">")}, "", {}});
        // An empty name and a default name range, to exercise the outline's and the hover's
        // fallbacks for a nameless preset.
        inspection.presets.push_back({"", 1, TextRange{offsetOf("<Preset/>"), offsetOf("<Preset/>") + 9}, TextRange{}, "", {}});
        // The wide value comes before the narrow one it encloses, so a hover that took the first
        // match would show the wrong text.
        inspection.values.push_back({TextRange{offsetOf("<Bitrate>"), offsetOf("</Preset>")}, "the whole element"});
        inspection.values.push_back({TextRange{kValue, kValue + 4}, "Bitrate 128"});
        return inspection;
    }

private:
    static Inspection::Finding finding(Inspection::CheckId check, Inspection::Severity severity, const char* message,
                                       Inspection::TextRange range, std::optional<Inspection::Fix> fix = std::nullopt) {
        Inspection::Finding made;
        made.check = check;
        made.severity = severity;
        made.message = message;
        made.range = range;
        made.fix = std::move(fix);
        return made;
    }
};

class CapturingSink : public MessageSink {
public:
    // Parsing throws on a body that is not valid JSON, so a malformed message fails the test that
    // caused it.
    void send(const std::string& body) override { messages.push_back(json::parse(body)); }
    std::vector<json> messages;
};

// One server with kText open, initialized with `offered` as the client's only
// position encoding (none: the protocol's default, UTF-16).
class Session {
public:
    // With `offered` null the capability is left out altogether, rather than sent empty. The
    // encoding has to be settled by initialize before the document is opened and its positions are
    // published.
    explicit Session(const char* offered = nullptr) {
        json capabilities = json::object();
        if (offered) capabilities["general"]["positionEncodings"] = {offered};
        request("initialize", {{"capabilities", capabilities}});
        notify("textDocument/didOpen", {{"textDocument", {{"uri", "file:///f.xml"}, {"languageId", "xml"}, {"version", 7}, {"text", kText}}}});
        // Runs the check of the opened document at once; the tests count on this first publication
        // being there.
        server.runDueCheck(Clock::now(), [] {});
    }

    // Relies on the server answering before receive returns. Ids rise by one per request, so an
    // earlier answer still in the sink cannot match, and notifications have no id to compare.
    json request(const std::string& method, json params) {
        server.receive(json{{"jsonrpc", "2.0"}, {"id", ++lastId}, {"method", method}, {"params", std::move(params)}}.dump());
        for (const json& message : sink.messages) {
            // A result that is present but null comes back as null, while an error answer gives
            // the string "no result"; a test for a null hover therefore does not pass on an error.
            if (message.value("id", json()) == lastId) return message.value("result", json("no result"));
        }
        // A non-fatal failure, because the fatal macros return without a value and cannot be used
        // in a function that returns one.
        ADD_FAILURE() << method << " got no answer";
        return json();
    }

    void notify(const std::string& method, json params) {
        server.receive(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump());
    }

    // Everything published since the session began, oldest first; the sink is not emptied, so
    // index 1 is the second publication.
    std::vector<json> published() const {
        std::vector<json> found;
        for (const json& message : sink.messages) {
            if (message.value("method", "") == "textDocument/publishDiagnostics") found.push_back(message["params"]);
        }
        return found;
    }

    FixedAnalyzer analyzer;
    CapturingSink sink;
    // Declared after the analyzer and the sink it is given, so it is built after them and
    // destroyed before them.
    LanguageServer server{analyzer, sink, ServerOptions{}};
    int lastId = 0;
};

json position(unsigned line, unsigned character) { return {{"line", line}, {"character", character}}; }
json range(unsigned line, unsigned start, unsigned end) { return {{"start", position(line, start)}, {"end", position(line, end)}}; }
const json kDocument = {{"uri", "file:///f.xml"}};

TEST(ServerFeatures, DiagnosticsCarryTheFindingsAtTheClientsColumns) {
    struct Case {
        const char* offered;
        json valueRange;
    };
    // Only the value's columns depend on the encoding: 31 to 35 in UTF-16, 36 to 40 in bytes. The
    // note at 2 to 9 has only ASCII before it and stays the same.
    for (const Case& c : {Case{nullptr, range(1, 31, 35)}, Case{"utf-16", range(1, 31, 35)}, Case{"utf-8", range(1, 36, 40)}}) {
        Session session(c.offered);
        const std::vector<json> published = session.published();
        ASSERT_EQ(published.size(), 1u);
        EXPECT_EQ(published[0]["uri"], "file:///f.xml");
        EXPECT_EQ(published[0]["version"], 7);
        const json expected = json::array({
            {{"range", c.valueRange}, {"severity", 1}, {"code", "partial-number"}, {"source", "varnix"}, {"message", "Bitrate \"128k\" is read as 128"}},
            {{"range", range(1, 2, 9)}, {"severity", 3}, {"code", "hex-number"}, {"source", "varnix"}, {"message", "a note"}},
        });
        // Comparing whole arrays also fixes the order: the findings go out as the analyzer listed
        // them, not sorted by column.
        EXPECT_EQ(published[0]["diagnostics"], expected) << (c.offered ? c.offered : "default");
    }
}

TEST(ServerFeatures, HoverShowsTheNarrowestThingTheHostGetsAndTheFindingsBelow) {
    struct Case {
        const char* name;
        json at;
        json shown;  // null: no hover
        json shownRange;
    };
    const char* const kBitrateHover = "Bitrate 128\n\nerror: Bitrate \"128k\" is read as 128 [partial-number]";
    // Columns are UTF-16 here. Column 33 is byte 38, inside both the value and its element, and
    // the narrower value wins; column 24 is byte 29, in the tag "<Bitrate>", where only the
    // element matches. Where no value matches, the preset itself is described, and its end at byte
    // 59 becomes column 54.
    const Case cases[] = {
        {"inside the value", position(1, 33), kBitrateHover, range(1, 31, 35)},
        {"at the value's start", position(1, 31), kBitrateHover, range(1, 31, 35)},
        {"on the preset's tag, with a note", position(1, 4), "preset 0 \"é€𝄞\"\n\nnote: a note [hex-number]", range(1, 2, 54)},
        {"on the element's tag", position(1, 24), "the whole element", range(1, 22, 45)},
        {"on the preset's name", position(1, 17), "preset 0 \"é€𝄞\"", range(1, 2, 54)},
        {"on a preset without a name", position(2, 4), "preset 1", range(2, 2, 11)},
        {"outside every preset", position(0, 3), nullptr, nullptr},
        {"past the end", position(40, 0), nullptr, nullptr},
    };
    Session session;
    for (const Case& c : cases) {
        const json hover = session.request("textDocument/hover", {{"textDocument", kDocument}, {"position", c.at}});
        if (c.shown.is_null()) {
            EXPECT_TRUE(hover.is_null()) << c.name << ": " << hover.dump();
            continue;
        }
        EXPECT_EQ(hover["contents"]["value"], c.shown) << c.name;
        EXPECT_EQ(hover["range"], c.shownRange) << c.name;
    }
}

TEST(ServerFeatures, QuickFixesAreWorkspaceEditsForTheFindingsInRange) {
    struct Case {
        const char* name;
        json requested;
        json context;
        std::size_t actions;
    };
    // A range counts when it is empty or merely touches the finding: 35 is the column just past
    // the value. Column 60 lies beyond the line's end at 54 and is still accepted. The whole line
    // also covers the note, which adds no action as it has no fix.
    const Case cases[] = {
        {"the value", range(1, 32, 32), json::object(), 1},
        {"touching its end", range(1, 35, 36), json::object(), 1},
        {"the whole line", range(1, 0, 60), json::object(), 1},
        {"another line", range(2, 0, 5), json::object(), 0},
        {"a finding without a fix", range(1, 3, 4), json::object(), 0},
        {"only quick fixes asked", range(1, 32, 32), {{"only", {"quickfix"}}}, 1},
        {"only other kinds asked", range(1, 32, 32), {{"only", {"refactor"}}}, 0},
    };
    Session session;
    for (const Case& c : cases) {
        const json actions = session.request("textDocument/codeAction", {{"textDocument", kDocument}, {"range", c.requested}, {"context", c.context}});
        // Fatal on a wrong count, since indexing a constant JSON array past its end below would be
        // undefined.
        ASSERT_EQ(actions.size(), c.actions) << c.name << ": " << actions.dump();
        if (c.actions == 0) continue;
        EXPECT_EQ(actions[0]["title"], "write 128000");
        EXPECT_EQ(actions[0]["kind"], "quickfix");
        EXPECT_EQ(actions[0]["diagnostics"][0]["code"], "partial-number");
        EXPECT_EQ(actions[0]["diagnostics"][0]["range"], range(1, 31, 35));
        // The edit replaces exactly the finding's range, so "128k" becomes "128000" with the tags
        // around it untouched.
        const json expectedEdit = {{"changes", {{"file:///f.xml", {{{"range", range(1, 31, 35)}, {"newText", "128000"}}}}}}};
        EXPECT_EQ(actions[0]["edit"], expectedEdit) << c.name;
    }
}

TEST(ServerFeatures, TheOutlineListsThePresets) {
    // With UTF-8 the expected columns are plain byte offsets in the line: the name's 9 bytes run
    // from 16 to 25, without the quotes.
    Session session("utf-8");
    const json symbols = session.request("textDocument/documentSymbol", {{"textDocument", kDocument}});
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0]["name"], "é€𝄞");
    EXPECT_EQ(symbols[0]["detail"], "preset 0");
    EXPECT_EQ(symbols[0]["range"], range(1, 2, 59));
    EXPECT_EQ(symbols[0]["selectionRange"], range(1, 16, 25));
    // The protocol does not allow an empty symbol name, so a nameless preset gets a text made from
    // its index.
    EXPECT_EQ(symbols[1]["name"], "(preset 1 without a name)");
    // Its name's range lies outside the preset: the selection is the whole preset.
    EXPECT_EQ(symbols[1]["selectionRange"], symbols[1]["range"]);
}

TEST(ServerFeatures, ARequestBeforeTheDebouncedCheckSeesTheNewText) {
    Session session;
    // A change without a range replaces the whole text. No due check is run before the request, so
    // the request itself has to bring the results up to date.
    session.notify("textDocument/didChange", {{"textDocument", {{"uri", "file:///f.xml"}, {"version", 8}}},
                                              {"contentChanges", {{{"text", "<PresetCollection/>"}}}}});
    EXPECT_EQ(session.request("textDocument/documentSymbol", {{"textDocument", kDocument}}), json::array());
    const std::vector<json> published = session.published();
    // One publication from opening and one from the check the request forced, which carries the
    // new version and an empty list that clears the old diagnostics.
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1]["version"], 8);
    EXPECT_EQ(published[1]["diagnostics"], json::array());
    // The debounced check finds nothing left to do.
    session.server.runDueCheck(Clock::now() + std::chrono::hours(1), [] {});
    // Even an hour later, well past the delay, the count stays at 2: the forced check took the
    // place of the pending one.
    EXPECT_EQ(session.published().size(), 2u);
}

}  // namespace
}  // namespace Varnix::LanguageServer
