// Fixes applied to a document's bytes: each in the file's own encoding, nothing
// outside the fixed ranges touched, nothing left to fix the second time, and a
// fix that would make the document worse left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engines/edit_composition.h"
#include "varnix_inspection/fix_engine.h"

using Varnix::Inspection::Configuration;
using Varnix::Inspection::fixDocument;
using Varnix::Inspection::FixOptions;
using Varnix::Inspection::FixOutcome;
using Varnix::Inspection::parseConfiguration;

namespace {

// Puts the UTF-16 little-endian byte order mark in front and a zero byte after each input byte, so
// "a" becomes 61 00. That is right for ASCII only: a UTF-8 character of two bytes would turn into
// two code units. Since the mark is part of the result, a case that joins two pieces cuts it off
// the second one with substr(2); otherwise it would stand in the middle of the text.
std::string utf16le(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (const char c : ascii) {
        out += c;
        // Appended as one char: the string literal "\0" would count as empty here and add nothing.
        out += '\0';
    }
    return out;
}

// One row of the table: the bytes handed to the engine and the bytes it must give back. The name
// becomes part of the test's name, so it has to be unique and made of letters, digits and
// underscores. The documents are std::string and not C strings because UTF-16 ones are full of
// zero bytes.
struct BytesCase {
    const char* name;
    std::string before, after;
};

// Carries no state of its own; it only binds the rows of the table to the TEST_P body below.
class FixBytes : public ::testing::TestWithParam<BytesCase> {};

// Compares whole byte strings, so a change outside the expected ranges, a lost byte order mark or
// a changed line end fails the row just as a wrong value does.
TEST_P(FixBytes, OnlyTheFixedRangesChange) {
    const BytesCase& c = GetParam();
    const FixOutcome fixed = fixDocument(c.before);
    EXPECT_EQ(fixed.bytes, c.after);
    // These rows hold only fixes that must go through; a refused one would otherwise show up
    // merely as a byte difference with no hint of the cause.
    EXPECT_TRUE(fixed.refused.empty());
    // The output goes in again as input. A fix whose result still triggers a fix, or two fixes
    // that undo each other, would change the bytes here.
    EXPECT_EQ(fixDocument(fixed.bytes).bytes, fixed.bytes) << "a second --fix changes the fixed document again";
    // The edits count offsets in textBefore, not in the bytes of the file, whose offsets differ
    // for UTF-16. Applied there they must give textAfter, so a caller that holds the text gets the
    // same result as one that writes the bytes.
    EXPECT_EQ(Varnix::Inspection::applyEdits(fixed.textBefore, fixed.edits), fixed.textAfter);
}

// Some literals are split, as in "\x93" "Caf", because a hex escape swallows the hex digits after
// it, and C, a and f are such digits. The lone surrogate needs an explicit length of 2, as its
// first byte is zero. The rows also pin down which side gives way on encodings: UTF-8 bytes
// declared as Latin-1 keep their bytes and get a new declaration, while Windows-1252 quotes
// without a declaration are rewritten as UTF-8. In a Latin-1 document an entity becomes the single
// byte E9.
INSTANTIATE_TEST_SUITE_P(
    Table, FixBytes,
    ::testing::Values(
        BytesCase{"crlf_and_bom",
                  "\xEF\xBB\xBF<PresetCollection>\r\n<Preset rank=\"0x10\"\r\n Name=\"a\"/>\r\n</PresetCollection>\r\n",
                  "\xEF\xBB\xBF<PresetCollection>\r\n<Preset rank=\"16\"\r\n name=\"a\"/>\r\n</PresetCollection>\r\n"},
        BytesCase{"utf16", utf16le("<PresetCollection><Preset extension=\".flv\"/></PresetCollection>"),
                  utf16le("<PresetCollection><Preset extension=\"flv\"/></PresetCollection>")},
        BytesCase{"latin1_entity",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"Caf&eacute;\"/>"
                  "</PresetCollection>",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"Caf\xE9\"/>"
                  "</PresetCollection>"},
        BytesCase{"utf8_declared_latin1",
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"Caf\xC3\xA9\"/>"
                  "</PresetCollection>",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PresetCollection><Preset name=\"Caf\xC3\xA9\"/>"
                  "</PresetCollection>"},
        BytesCase{"utf16_lone_surrogate_beside_a_fix",
                  utf16le("<PresetCollection><Preset rank=\"0x10") + std::string("\x00\xD8", 2) +
                      utf16le("\" name=\"a\"/></PresetCollection>").substr(2),
                  utf16le("<PresetCollection><Preset rank=\"16") + std::string("\x00\xD8", 2) +
                      utf16le("\" name=\"a\"/></PresetCollection>").substr(2)},
        BytesCase{"windows_1252_bytes", "<PresetCollection><Preset name=\"\x93" "Caf\xE9\x94\"/></PresetCollection>",
                  "<PresetCollection><Preset name=\"\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D\"/></PresetCollection>"},
        BytesCase{"stream_type_letter_case",
                  "<PresetCollection><Preset><Stream type=\"Audio\"><Bitrate>128000</Bitrate></Stream></Preset>"
                  "</PresetCollection>",
                  "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>128000</Bitrate></Stream></Preset>"
                  "</PresetCollection>"},
        BytesCase{"common_typos",
                  "<PresetCollection><Preset name=\"a\" description=\"x\"><Stream type=\"video\"><Hieght>480</Hieght>"
                  "<BitRate>64k</BitRate></Stream></Preset></PresetCollection>",
                  "<PresetCollection><Preset name=\"a\" desc=\"x\"><Stream type=\"video\"><Height>480</Height>"
                  "<Bitrate>64000</Bitrate></Stream></Preset></PresetCollection>"},
        BytesCase{"values_written_where_the_loader_does_not_read_them",
                  "<PresetCollection><Preset name=\"a\" format=\"mp4\"><Stream type=\"video\" codec=\"h264\">"
                  "<Width>640</Width></Stream></Preset><Preset name=\"b\"><MediaFormat>mov</MediaFormat></Preset>"
                  "</PresetCollection>",
                  "<PresetCollection><Preset name=\"a\"><Container><MediaFormat>mp4</MediaFormat></Container>"
                  "<Stream type=\"video\"><Codec>h264</Codec><Width>640</Width></Stream></Preset><Preset name=\"b\">"
                  "<Container><MediaFormat>mov</MediaFormat></Container></Preset></PresetCollection>"},
        BytesCase{"split_value", "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>128<!--k-->000</Bitrate>"
                                 "</Stream></Preset></PresetCollection>",
                  "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>128000</Bitrate></Stream></Preset>"
                  "</PresetCollection>"}),
    [](const ::testing::TestParamInfo<BytesCase>& param) { return std::string(param.param.name); });

// What an editor applies: edits of the text it holds, one per changed place,
// also when a later pass edits inside, beside or across what an earlier one wrote.
TEST(FixEdits, TurnsComposeIntoEditsOfTheFirstText) {
    using Varnix::Inspection::TextEdit;
    // Two turns of edits, the second with offsets in the text the first one produced. The composed
    // list must do both turns at once with offsets in the first text.
    struct Case {
        const char* name;
        std::vector<TextEdit> first, second;  // of "0123456789", then of its result
        std::size_t edits;                    // how many edits of the first text they make
    };
    // Traced for "across": the first turn gives "01ab45c789", the second replaces [3, 7), which is
    // "b45c", and leaves "01aY789"; one edit of the first text does the same, [2, 7) to "aY". In
    // "before_a_longer_one" the first turn makes the text 8 characters longer, so offset 15 of its
    // result is offset 7 of the original, the digit 7. In "touching" an insertion at the very
    // place of a deletion has to merge with it into [2, 4) to "ins".
    const Case cases[] = {
        {"apart", {{{1, 2}, "AA"}}, {{{6, 7}, "B"}}, 2},
        {"inside", {{{2, 4}, "abcd"}}, {{{3, 4}, "X"}}, 1},
        {"across", {{{2, 4}, "ab"}, {{6, 7}, "c"}}, {{{3, 7}, "Y"}}, 1},
        {"touching", {{{2, 4}, ""}}, {{{2, 2}, "ins"}}, 1},
        {"before_a_longer_one", {{{5, 6}, "long text"}}, {{{0, 1}, "Z"}, {{15, 16}, "W"}}, 3},
    };
    const std::string original = "0123456789";
    for (const Case& c : cases) {
        // The offsets of c.second mean nothing in the original; composedEdits needs this text
        // between the turns to carry over what the second turn leaves of the first.
        const std::string middle = Varnix::Inspection::applyEdits(original, c.first);
        const std::vector<TextEdit> composed = Varnix::Inspection::composedEdits(c.first, middle, c.second);
        // The reference is the plain way, one turn after the other, so the expected text need not
        // be written out per case.
        EXPECT_EQ(Varnix::Inspection::applyEdits(original, composed), Varnix::Inspection::applyEdits(middle, c.second))
            << c.name;
        // Equal text alone is not enough: one edit replacing the whole string would pass the check
        // above. The count demands that separate places stay separate and that touching ones
        // become one.
        EXPECT_EQ(composed.size(), c.edits) << c.name;
    }
}

// Tests the refusal itself: a fix that is certain when seen alone is dropped once the document
// with it applied would bring up a new finding. The bytes must then come back untouched, and the
// refusal must say which fix it was and why.
TEST(FixSelfCheck, AFixThatAddsAFindingIsNotApplied) {
    // Renaming the second <container> would give the preset a second Container.
    const std::string document =
        "<PresetCollection><Preset><Container><MediaFormat>mp4</MediaFormat></Container>"
        "<container><MediaFormat>mov</MediaFormat></container></Preset></PresetCollection>";
    const FixOutcome fixed = fixDocument(document);
    EXPECT_EQ(fixed.bytes, document);
    // Stops the test here, since the lines below read element 0.
    ASSERT_EQ(fixed.refused.size(), 1u);
    // Found through the namespace of its argument's type, as no using line above names checkName.
    // The refusal carries the check whose fix was dropped.
    EXPECT_STREQ(checkName(fixed.refused[0].check), "misnamed-element");
    // The reason has to name the check that would have reported something new, which is a
    // different one from the check that offered the fix.
    EXPECT_NE(fixed.refused[0].reason.find("ignored-container"), std::string::npos) << fixed.refused[0].reason;
}

// Two fixes that depend on each other, from one call. The value cannot be reported before the
// rename, so the engine has to inspect its own result and go on; a single pass would stop at
// "128k".
TEST(FixSelfCheck, WhatARenameRevealsIsFixedInTheSameRun) {
    // Renamed, the Stream is read, and its "128k" is fixed in the next pass.
    const std::string document = "<PresetCollection><Preset><stream type=\"audio\"><Bitrate>128k</Bitrate></stream>"
                                 "</Preset></PresetCollection>";
    const FixOutcome fixed = fixDocument(document);
    // The closing tag is renamed along with the opening one; changing only one of them would leave
    // XML that does not parse.
    EXPECT_EQ(fixed.bytes, "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>128000</Bitrate></Stream>"
                           "</Preset></PresetCollection>");
    EXPECT_TRUE(fixed.refused.empty());
}

// The guard on host values must not lean on a finding to notice the loss. The same document
// therefore runs twice, once without a configuration and once with the check that would report the
// repeated Bitrate turned off, and both runs must end in the same refusal.
TEST(FixSelfCheck, AValueTheHostGetsElsewhereIsKeptWhateverTheChecksOn) {
    // Renamed, the second Stream's Bitrate would replace the first one's in the
    // host's dictionary (128000 -> 64000): refused, even with the check that
    // tells repeated parameters off.
    const std::string document =
        "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>128000</Bitrate></Stream>"
        "<stream type=\"audio\"><Bitrate>64000</Bitrate></stream></Preset></PresetCollection>";
    const Configuration off = parseConfiguration(R"({"checks": {"repeated-parameter": "off"}})", "team.json");
    // The cast gives both list elements one type; a bare nullptr next to &off would leave the loop
    // nothing to deduce. FixOptions takes a pointer here, and `off` outlives both calls.
    for (const Configuration* configuration : {static_cast<const Configuration*>(nullptr), &off}) {
        FixOptions options;
        options.configuration = configuration;
        const FixOutcome fixed = fixDocument(document, options);
        EXPECT_EQ(fixed.bytes, document);
        ASSERT_EQ(fixed.refused.size(), 1u);
        // Compared in full and not searched for a check's name: this refusal comes from comparing
        // values, so it reads the same whether the check is on or off.
        EXPECT_EQ(fixed.refused[0].reason, "it would change a value the host gets elsewhere");
    }
}

// One document with a certain fix and a guess, run twice. By default only the rank changes and
// "h246" stays as written; with suggestions on, both change, so the option adds guesses to the
// certain fixes and does not replace them.
TEST(FixCertainty, SuggestionsAreAppliedOnlyWhenAsked) {
    // "h246" is most likely h264, a guess; "0x10" is 16 for sure.
    const std::string document = "<PresetCollection><Preset rank=\"0x10\"><Stream type=\"video\"><Codec>h246</Codec>"
                                 "</Stream></Preset></PresetCollection>";
    const std::string certain = "<PresetCollection><Preset rank=\"16\"><Stream type=\"video\"><Codec>h246</Codec>"
                                "</Stream></Preset></PresetCollection>";
    EXPECT_EQ(fixDocument(document).bytes, certain);
    FixOptions options;
    options.suggestions = true;
    EXPECT_EQ(fixDocument(document, options).bytes,
              "<PresetCollection><Preset rank=\"16\"><Stream type=\"video\"><Codec>h264</Codec>"
              "</Stream></Preset></PresetCollection>");
}

// 8,000 fixes among which the self-check refuses a few: each fix checked on its
// own would inspect the whole document 8,000 times (minutes); the group halved
// around each refused one, a few dozen times.
TEST(FixSelfCheck, RefusedFixesAmongManyAreFoundByHalving) {
    // One refused fix in the middle, then three at the first index, the middle and the last one,
    // so that the halving has to find several in one run and also those at the ends of the list.
    const std::vector<std::vector<int>> refusedAt = {{5000}, {0, 4000, 7999}};
    for (const std::vector<int>& refused : refusedAt) {
        std::string document = "<PresetCollection>\n";
        std::vector<std::size_t> lines;
        for (int index = 0, line = 2; index < 8000; ++index, ++line) {
            if (std::find(refused.begin(), refused.end(), index) != refused.end()) {
                // Renamed, the second Stream's Bitrate would replace the first one's for the host.
                document += "<Preset name=\"s" + std::to_string(index) +
                            "\"><Stream type=\"audio\"><Bitrate>128000</Bitrate></Stream>"
                            "<stream type=\"audio\"><Bitrate>64000</Bitrate></stream></Preset>\n";
                // Notes the line of the preset just written, then steps on to the line its rank
                // preset will take. With refusals at 0, 4000 and 7999 the noted lines are 2, 4003
                // and 8003: index plus 2, plus one for each earlier extra line.
                lines.push_back(static_cast<std::size_t>(line++));
            }
            document += "<Preset name=\"p" + std::to_string(index) + "\" rank=\"0x10\"/>\n";
        }
        document += "</PresetCollection>\n";
        const FixOutcome fixed = fixDocument(document);
        // A refused index still writes its rank preset, so there are 8000 rank fixes in both
        // rounds, and a refusal must not take any of its neighbours down with it.
        EXPECT_EQ(fixed.applied.size(), 8000u);
        ASSERT_EQ(fixed.refused.size(), refused.size());
        for (std::size_t index = 0; index < refused.size(); ++index) {
            EXPECT_EQ(fixed.refused[index].reason, "it would change a value the host gets elsewhere");
            // The index pairs the two lists, so the refusals must come in document order, whatever
            // order the halving met them in, and with the line of the original text.
            EXPECT_EQ(fixed.refused[index].at.line, lines[index]);
        }
        EXPECT_EQ(fixed.bytes.find("0x10"), std::string::npos);
    }
}

// A document without findings to act on passes through as it is, down to the missing line end
// after the closing tag, and changed() tells the caller there is nothing to write.
TEST(FixSelfCheck, NothingToFixKeepsTheBytes) {
    const std::string document = "<PresetCollection>\n<Preset name=\"a\"/>\n</PresetCollection>";
    const FixOutcome fixed = fixDocument(document);
    EXPECT_EQ(fixed.bytes, document);
    EXPECT_FALSE(fixed.changed());
}

}  // namespace
