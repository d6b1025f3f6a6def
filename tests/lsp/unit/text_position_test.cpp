#include "documents/text_position.h"

#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "documents/content_change.h"
#include "protocol/json_rpc.h"
#include "random_text.h"

namespace Varnix::LanguageServer {
namespace {

std::vector<std::pair<std::size_t, std::size_t>> linesOf(const std::string& text) {
    const Inspection::LineIndex lines(text);
    std::vector<std::pair<std::size_t, std::size_t>> result;
    for (std::uint32_t line = 1; line <= lines.lineCount(); ++line) {
        result.emplace_back(lines.lineStart(line), lines.lineEnd(text, line));
    }
    return result;
}

TEST(LineIndex, EveryKindOfLineBreakEndsALine) {
    using Lines = std::vector<std::pair<std::size_t, std::size_t>>;
    // Even an empty text has one line, and a break at the end of the text opens one more, empty
    // line.
    EXPECT_EQ(linesOf(""), (Lines{{0, 0}}));
    EXPECT_EQ(linesOf("ab"), (Lines{{0, 2}}));
    EXPECT_EQ(linesOf("ab\n"), (Lines{{0, 2}, {3, 3}}));
    EXPECT_EQ(linesOf("a\r\nb"), (Lines{{0, 1}, {3, 4}}));
    EXPECT_EQ(linesOf("a\rb\r"), (Lines{{0, 1}, {2, 3}, {4, 4}}));
    EXPECT_EQ(linesOf("a\r\r\nb\n\nc"), (Lines{{0, 1}, {2, 2}, {4, 5}, {6, 6}, {7, 8}}));
}

// "é" is 2 bytes and 1 UTF-16 unit, "€" 3 bytes and 1 unit, "𝄞" 4 bytes and 2 units (a surrogate pair).
const std::string kMixed = "<A v=\"é€𝄞\"/>\r\nx𝄞y\n";

struct ColumnCase {
    std::size_t offset;
    Position utf8, utf16, utf32;
};

// Byte 15, for example, follows 6 ASCII characters and three wider ones, so it is column 6 + 1 + 1
// + 2 = 10 in UTF-16 and 6 + 3 = 9 in UTF-32. The text has 27 bytes, so offset 27 is the start of
// the empty third line.
const ColumnCase kColumns[] = {
    {0, {0, 0}, {0, 0}, {0, 0}},
    {6, {0, 6}, {0, 6}, {0, 6}},      // é
    {8, {0, 8}, {0, 7}, {0, 7}},      // €
    {11, {0, 11}, {0, 8}, {0, 8}},    // 𝄞
    {15, {0, 15}, {0, 10}, {0, 9}},   // the closing quote
    {18, {0, 18}, {0, 13}, {0, 12}},  // end of the line
    {19, {0, 18}, {0, 13}, {0, 12}},  // inside "\r\n": still the end of the line
    {20, {1, 0}, {1, 0}, {1, 0}},
    {21, {1, 1}, {1, 1}, {1, 1}},
    {25, {1, 5}, {1, 3}, {1, 2}},  // y
    {27, {2, 0}, {2, 0}, {2, 0}},
    {500, {2, 0}, {2, 0}, {2, 0}},  // past the end: the end
};

bool operator==(Position a, Position b) { return a.line == b.line && a.character == b.character; }

TEST(TextPositions, ByteOffsetsBecomeTheClientsColumns) {
    const Inspection::LineIndex lines(kMixed);
    // Each encoding is paired with a pointer to the ColumnCase member that holds its expected
    // position, so one loop body serves all three.
    for (const auto& [encoding, pick] : {std::pair{PositionEncoding::utf8, &ColumnCase::utf8},
                                         std::pair{PositionEncoding::utf16, &ColumnCase::utf16},
                                         std::pair{PositionEncoding::utf32, &ColumnCase::utf32}}) {
        const TextPositions positions(kMixed, lines, encoding);
        std::vector<std::size_t> offsets;
        for (const ColumnCase& c : kColumns) {
            const Position expected = c.*pick;
            const Position single = positions.positionOf(c.offset);
            EXPECT_TRUE(single == expected) << encodingName(encoding) << " offset " << c.offset << ": got " << single.line << ":"
                                            << single.character;
            offsets.insert(offsets.begin(), c.offset);  // reversed: the batch sorts them itself
        }
        const std::vector<Position> batch = positions.positionsOf(offsets);
        // The results must come back in the order of the input, which here runs from 500 down to
        // 0.
        for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_TRUE(batch[i] == positions.positionOf(offsets[i])) << offsets[i];
        // And back, wherever the offset is a place the client can name.
        for (const ColumnCase& c : kColumns) {
            // Offset 19 shares its position with 18, and 500 with 27, so converting back would
            // give the smaller offset.
            if (c.offset == 19 || c.offset > kMixed.size()) continue;
            EXPECT_EQ(positions.offsetOf(c.*pick), c.offset) << encodingName(encoding);
        }
    }
}

TEST(TextPositions, ClientPositionsOutsideTheTextAreClamped) {
    const Inspection::LineIndex lines(kMixed);
    const TextPositions positions(kMixed, lines, PositionEncoding::utf16);
    EXPECT_EQ(positions.offsetOf({0, 999}), 18u);   // past the end of a line: its end
    EXPECT_EQ(positions.offsetOf({7, 0}), kMixed.size());  // past the last line: the end of the text
    EXPECT_EQ(positions.offsetOf({0, 9}), 11u);     // between the halves of a surrogate pair: the character's start
}

// UTF-8 wins even when it is listed second. Capabilities of the wrong type give UTF-16 and raise
// no error.
TEST(PositionEncoding, Utf8OnlyWhenTheClientOffersIt) {
    EXPECT_EQ(negotiatePositionEncoding(nlohmann::json::object()), PositionEncoding::utf16);
    EXPECT_EQ(negotiatePositionEncoding(nlohmann::json{{"general", {{"positionEncodings", {"utf-16"}}}}}), PositionEncoding::utf16);
    EXPECT_EQ(negotiatePositionEncoding(nlohmann::json{{"general", {{"positionEncodings", {"utf-32", "utf-8"}}}}}),
              PositionEncoding::utf8);
    EXPECT_EQ(negotiatePositionEncoding(nlohmann::json{{"general", "odd"}}), PositionEncoding::utf16);
    EXPECT_EQ(negotiatePositionEncoding(nlohmann::json(42)), PositionEncoding::utf16);
}

OpenDocument documentWith(const std::string& text) {
    OpenDocument document;
    document.replaceText(text);
    return document;
}

nlohmann::json rangeChange(unsigned startLine, unsigned startCharacter, unsigned endLine, unsigned endCharacter, const char* text) {
    return {{"range", {{"start", {{"line", startLine}, {"character", startCharacter}}}, {"end", {{"line", endLine}, {"character", endCharacter}}}}},
            {"text", text}};
}

TEST(ContentChange, RangesAreReplacedInTheClientsColumns) {
    struct Case {
        const char* name;
        nlohmann::json change;
        PositionEncoding encoding;
        std::string expected;
    };
    const std::string text = "a𝄞b\nsecond\n";
    // In bytes, 𝄞 takes 1 to 4, b is at 5 and "second" starts at 7, so b is column 3 in UTF-16 but
    // 5 in UTF-8. The range from (0, 1) to (1, 3) removes bytes 1 to 9 and leaves "a" and "ond";
    // the same two ends in reverse order have the same effect.
    const Case cases[] = {
        {"whole text", {{"text", "new"}}, PositionEncoding::utf16, "new"},
        {"after a surrogate pair", rangeChange(0, 3, 0, 4, "B"), PositionEncoding::utf16, "a𝄞B\nsecond\n"},
        {"the same place in bytes", rangeChange(0, 5, 0, 6, "B"), PositionEncoding::utf8, "a𝄞B\nsecond\n"},
        {"across lines", rangeChange(0, 1, 1, 3, ""), PositionEncoding::utf16, "aond\n"},
        {"insert at the end", rangeChange(2, 0, 2, 0, "third"), PositionEncoding::utf16, text + "third"},
        {"end before start", rangeChange(1, 3, 0, 1, ""), PositionEncoding::utf16, "aond\n"},
        {"past the end", rangeChange(9, 0, 9, 9, "!"), PositionEncoding::utf16, text + "!"},
    };
    for (const Case& c : cases) {
        OpenDocument document = documentWith(text);
        nlohmann::json change = c.change;
        applyContentChange(document, change, c.encoding);
        EXPECT_EQ(document.text, c.expected) << c.name;
        // The line index has to follow the edit, or later positions would be looked up in the old
        // lines. "across lines", for example, goes from three lines to two.
        EXPECT_EQ(document.lines.lineCount(), Inspection::LineIndex(c.expected).lineCount()) << c.name;
    }
}

// Many changes in one notification, applied together, give what each applied
// in turn gives: those before the ones they follow (held and written in one
// pass), and those that are not (written first).
TEST(ContentChange, ChangesOfOneNotificationAreAppliedInTurn) {
    struct Case {
        const char* name;
        std::vector<nlohmann::json> changes;
    };
    const std::string text = "one\ntwo\nthree\n";
    const Case cases[] = {
        {"from the end backwards", {rangeChange(2, 0, 2, 5, "3"), rangeChange(1, 0, 1, 3, "2"), rangeChange(0, 0, 0, 3, "1")}},
        {"from the start onwards", {rangeChange(0, 0, 0, 3, "1"), rangeChange(1, 0, 1, 3, "2"), rangeChange(2, 0, 2, 5, "3")}},
        {"two insertions at one place", {rangeChange(1, 0, 1, 0, "a"), rangeChange(1, 0, 1, 0, "b")}},
        {"a line joined, then its new end", {rangeChange(0, 3, 1, 0, ""), rangeChange(0, 6, 0, 6, "!")}},
        {"at the end of a line that grew", {rangeChange(1, 3, 1, 3, "xyz"), rangeChange(1, 5, 1, 5, "|")}},
        {"before, then after", {rangeChange(2, 1, 2, 2, "H"), rangeChange(0, 1, 0, 2, "N"), rangeChange(2, 4, 2, 5, "E")}},
        {"across lines backwards", {rangeChange(1, 1, 2, 2, ""), rangeChange(0, 1, 1, 1, "-")}},
        {"then the whole text", {rangeChange(0, 0, 0, 3, "1"), {{"text", "new\n"}}, rangeChange(0, 0, 0, 1, "N")}},
    };
    for (const Case& c : cases) {
        OpenDocument inTurn = documentWith(text), together = documentWith(text);
        ContentChanges changes(together, PositionEncoding::utf16);
        for (const nlohmann::json& change : c.changes) {
            nlohmann::json one = change, same = change;
            applyContentChange(inTurn, one, PositionEncoding::utf16);
            changes.apply(together, same);
        }
        changes.finish(together);
        EXPECT_EQ(together.text, inTurn.text) << c.name;
        EXPECT_EQ(together.lines.lineCount(), inTurn.lines.lineCount()) << c.name;
    }
}

// A change applied alone on a text, with a line index of its own, as the
// protocol defines it: what the changes of one notification, held and
// written together, must give. Answers where the new text lies.
std::pair<std::size_t, std::size_t> applyAlone(std::string& text, const nlohmann::json& change, PositionEncoding encoding) {
    if (!change.contains("range")) {
        text = change["text"].get<std::string>();
        return {0, text.size()};
    }
    const Inspection::LineIndex lines(text);
    const TextPositions positions(text, lines, encoding);
    const auto place = [](const nlohmann::json& at) { return Position{at["line"].get<std::uint32_t>(), at["character"].get<std::uint32_t>()}; };
    std::size_t begin = positions.offsetOf(place(change["range"]["start"])), end = positions.offsetOf(place(change["range"]["end"]));
    if (end < begin) std::swap(begin, end);
    const std::string written = change["text"].get<std::string>();
    text.replace(begin, end - begin, written);
    return {begin, begin + written.size()};
}

// Random notifications of several changes, each after the one before, before
// it, or anywhere (now and then the whole text), on texts of every line end
// and of characters of one to four bytes, in the client's three encodings:
// the text is the one the changes give applied alone, and its line index the
// one a new index of it has.
TEST(ContentChange, ManyChangesGiveWhatEachGivesAloneAndTheLinesOfTheirText) {
    const std::vector<std::string> pieces = {"a", "bc", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\n", "\r\n", "\r",
                                             "<P n=\"x\"/>", std::string(70, 'w'), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"};
    VarnixTests::RandomText random(pieces, 36);
    enum class Order { forwards, backwards, anywhere };
    for (int round = 0; round < 1500; ++round) {
        const PositionEncoding encoding = std::array{PositionEncoding::utf8, PositionEncoding::utf16, PositionEncoding::utf32}[random.below(3)];
        const Order order = std::array{Order::forwards, Order::backwards, Order::anywhere}[random.below(3)];
        const std::string original = random.text(30);
        std::string expected = original;
        OpenDocument document = documentWith(original);
        ContentChanges changes(document, encoding);
        std::size_t lastBegin = expected.size(), lastEnd = 0;  // where the last change's text lies in the text it made
        std::vector<nlohmann::json> sent;
        for (std::size_t count = 1 + random.below(6); count > 0; --count) {
            nlohmann::json change;
            if (order == Order::anywhere && random.below(12) == 0) {
                change = {{"text", random.text(8)}};
            } else {
                std::size_t begin = 0, end = 0;
                if (order == Order::forwards) begin = lastEnd + random.below(expected.size() - lastEnd + 1);
                if (order == Order::backwards) begin = random.below(lastBegin + 1);
                if (order == Order::anywhere) begin = random.below(expected.size() + 1);
                const std::size_t room = (order == Order::backwards ? lastBegin : expected.size()) - begin;
                end = begin + (random.below(3) == 0 ? 0 : random.below(room + 1));
                const Inspection::LineIndex lines(expected);
                const TextPositions positions(expected, lines, encoding);
                Position start = positions.positionOf(begin), stop = positions.positionOf(end);
                if (random.below(8) == 0) stop.character += 3;      // past the end of its line, now and then
                if (order == Order::anywhere && random.below(8) == 0) std::swap(start, stop);
                const std::string text = random.text(3);
                change = rangeChange(start.line, start.character, stop.line, stop.character, text.c_str());
            }
            sent.push_back(change);
            std::tie(lastBegin, lastEnd) = applyAlone(expected, change, encoding);
            nlohmann::json taken = change;
            changes.apply(document, taken);
        }
        changes.finish(document);
        ASSERT_EQ(document.text, expected) << "round " << round << ": " << nlohmann::json(sent).dump();
        ASSERT_TRUE(document.lines == Inspection::LineIndex(expected)) << "round " << round << ": " << nlohmann::json(sent).dump();
    }
}

// 20,000 edits of a "replace all", each before the one it follows or each
// after: written one at a time, each would copy the text and index its lines
// again (over a minute at this size); held, the text is copied once.
TEST(ContentChange, AReplaceAllCopiesTheTextOnce) {
    std::string text, expected;
    for (int line = 0; line < 20000; ++line) {
        text += "  <Preset name=\"p" + std::to_string(line) + "\" rank=\"0x10\"/>\n";
        expected += "  <Preset name=\"p" + std::to_string(line) + "\" rank=\"16\"/>\n";
    }
    for (const bool forwards : {false, true}) {
        OpenDocument document = documentWith(text);
        ContentChanges changes(document, PositionEncoding::utf16);
        for (int each = 0; each < 20000; ++each) {
            const int line = forwards ? each : 19999 - each;
            const auto column = static_cast<unsigned>(std::string("  <Preset name=\"p" + std::to_string(line) + "\" rank=\"").size());
            nlohmann::json change = rangeChange(static_cast<unsigned>(line), column, static_cast<unsigned>(line), column + 4, "16");
            changes.apply(document, change);
        }
        changes.finish(document);
        EXPECT_EQ(document.text, expected) << forwards;
        EXPECT_EQ(document.lines.lineCount(), 20001u) << forwards;
    }
}

TEST(ContentChange, AMalformedChangeIsInvalidParamsAndChangesNothing) {
    // In turn: not an object, no text, a text that is not a string, a negative line, and a range
    // whose start lacks its character and which has no end.
    const nlohmann::json malformed[] = {
        nlohmann::json("text"),
        nlohmann::json{{"range", nullptr}},
        nlohmann::json{{"text", 5}},
        nlohmann::json{{"range", {{"start", {{"line", -1}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}}, {"text", ""}},
        nlohmann::json{{"range", {{"start", {{"line", 0}}}}}, {"text", ""}},
    };
    for (const nlohmann::json& change : malformed) {
        OpenDocument document = documentWith("keep");
        nlohmann::json copy = change;
        try {
            applyContentChange(document, copy, PositionEncoding::utf16);
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "accepted " << change.dump();
        } catch (const RequestError& error) {
            EXPECT_EQ(error.code, ErrorCode::invalidParams) << change.dump();
        }
        // The refusal must come before any edit, so that no half-applied change stays behind.
        EXPECT_EQ(document.text, "keep") << change.dump();
    }
}

}  // namespace
}  // namespace Varnix::LanguageServer
