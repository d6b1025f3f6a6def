// The inspection core's checks on small documents: each case with the exact
// findings it gives (check, severity, range, fix), one case or more for every
// check the core makes. unreadable-file belongs to the command line, which reads
// files; load-failed needs the load to fail without a finding that explains it,
// which only memory running out does.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {
namespace {

// A wanted fix: the bytes from begin up to, but not including, end are replaced. Its range need
// not be the finding's. In the extension-dot case the finding covers ".flv" at 100-104 and the fix
// just the dot at 100-101; in the first misnamed-element case the finding covers 26-33, while the
// fix runs from 27 to 74 to rename the start and end tags in one replacement.
struct Fixed {
    std::size_t begin, end;
    const char* replacement;
};

// One wanted finding. Offsets count bytes from 0 and end is exclusive: after "<PresetCollection>"
// (18 bytes) and "<Preset>" (8) the next tag starts at 26. begin may equal end, as in the
// malformed-xml case, where 26-26 marks the point before the stray end tag.
struct Expected {
    const char* check;
    Severity severity;
    std::size_t begin, end;
    // nullopt is a demand too: a finding that offers a fix then fails the comparison.
    std::optional<Fixed> fix;
};

// A row serves several tests: besides its own comparison it counts towards the coverage of the
// catalogue, and its document is run again with forged marks inserted.
struct Case {
    const char* name;
    std::string document;
    // In the order the inspection reports them; the lists are compared element by element, so a
    // swapped pair fails.
    std::vector<Expected> findings;
};

// Built once, on the first call, and shared by reference. The order of the first rows matters: the
// test of failing loads takes rows 1 and 2 by index, so a new row has to go after them.
const std::vector<Case>& cases() {
    // The cut-utf8 row shows how the offsets are worked out. The value starts at 32, 1022 letters
    // fill 32 to 1053, and the two-byte character takes 1054 and 1055. The value is thus 1024
    // bytes long, which gives long-text over 32-1056; its first 1023 bytes end at 1055, between
    // the two bytes of the character, so cut-utf8 marks 1055-1056.
    static const std::vector<Case> table = {
        {"malformed-xml",
         "<PresetCollection><Preset></Stream></PresetCollection>",
         {{"malformed-xml", Severity::error, 26, 26, std::nullopt}}},
        {"unreadable-number",
         "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>fast</Bitrate></Stream></Preset></PresetCollection>",
         {{"unreadable-number", Severity::error, 56, 60, std::nullopt}}},
        {"unreadable-number, in a Stream that selects no kind",
         "<PresetCollection><Preset><Stream type=\"Audio\"><Bitrate>99999999999</Bitrate></Stream></Preset></PresetCollection>",
         {{"stream-type", Severity::error, 34, 46, Fixed{40, 45, "audio"}}, {"unreadable-number", Severity::error, 56, 67, std::nullopt}}},
        {"lost-value",
         "<PresetCollection><Preset><?Container x?><Container><MediaFormat>mp4</MediaFormat></Container></Preset></PresetCollection>",
         {{"lost-value", Severity::error, 41, 51, std::nullopt}}},
        {"pair-without-colon",
         "<PresetCollection><Preset><Stream type=\"video\"><FrameRate>29.97</FrameRate></Stream></Preset></PresetCollection>",
         {{"pair-without-colon", Severity::error, 58, 63, Fixed{58, 63, "30000:1001"}}}},
        {"partial-number",
         "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>128k</Bitrate></Stream></Preset></PresetCollection>",
         {{"partial-number", Severity::error, 56, 60, Fixed{56, 60, "128000"}}}},
        {"hex-number",
         "<PresetCollection><Preset rank=\"0x10\"></Preset></PresetCollection>",
         {{"hex-number", Severity::error, 32, 36, Fixed{32, 36, "16"}}}},
        {"number-out-of-range",
         "<PresetCollection defaultPreset=\"4294967296\"><Preset/></PresetCollection>",
         {{"number-out-of-range", Severity::error, 33, 43, std::nullopt}, {"default-preset", Severity::warning, 33, 43, std::nullopt}}},
        {"unknown-name",
         "<PresetCollection><Preset><Stream type=\"video\"><Codec>x264</Codec></Stream></Preset></PresetCollection>",
         {{"unknown-name", Severity::error, 54, 58, Fixed{54, 58, "h264"}}}},
        {"ignored-parameter",
         "<PresetCollection><Preset><Stream type=\"audio\"><Width>640</Width></Stream></Preset></PresetCollection>",
         {{"ignored-parameter", Severity::error, 47, 53, std::nullopt}}},
        {"stream-type",
         "<PresetCollection><Preset><Stream type=\"Video\"><Codec>h264</Codec></Stream></Preset></PresetCollection>",
         {{"stream-type", Severity::error, 34, 46, Fixed{40, 45, "video"}}}},
        {"long-text",
         "<PresetCollection><Preset desc=\"" + std::string(1024, 'd') + "\"></Preset></PresetCollection>",
         {{"long-text", Severity::error, 32, 1056, std::nullopt}}},
        {"cut-utf8",
         "<PresetCollection><Preset desc=\"" + std::string(1022, 'd') + "\xC3\xA9\"></Preset></PresetCollection>",
         {{"long-text", Severity::error, 32, 1056, std::nullopt}, {"cut-utf8", Severity::error, 1055, 1056, std::nullopt}}},
        {"empty-preset",
         "<PresetCollection>text</PresetCollection>",
         {{"empty-preset", Severity::error, 18, 22, Fixed{18, 22, ""}}}},
        {"no-collection",
         "<Presets><Preset/></Presets>",
         {{"no-collection", Severity::error, 0, 8, std::nullopt}}},
        {"instruction-collection",
         "<?PresetCollection x?><PresetCollection><Preset/></PresetCollection>",
         {{"instruction-collection", Severity::error, 0, 18, std::nullopt}}},
        {"substring-name",
         "<PresetCollection><Preset><Stream type=\"audio\"><Codec>libmp3lame</Codec></Stream></Preset></PresetCollection>",
         {{"substring-name", Severity::warning, 54, 64, std::nullopt}}},
        {"name-inside-word",
         "<PresetCollection><Preset><Container><MediaFormat>dvd</MediaFormat></Container></Preset></PresetCollection>",
         {{"name-inside-word", Severity::error, 50, 53, std::nullopt}}},
        {"repeated-parameter",
         "<PresetCollection><Preset><Stream type=\"audio\"><Codec>aac</Codec><Codec>mp3</Codec></Stream></Preset></PresetCollection>",
         {{"repeated-parameter", Severity::warning, 65, 71, std::nullopt}}},
        {"ignored-element",
         "<PresetCollection><Preset><Note>x</Note></Preset></PresetCollection>",
         {{"ignored-element", Severity::warning, 26, 31, std::nullopt}}},
        {"misnamed-element",
         "<PresetCollection><Preset><stream type=\"video\"><Codec>h264</Codec></stream></Preset></PresetCollection>",
         {{"misnamed-element", Severity::error, 26, 33, Fixed{27, 74, "Stream type=\"video\"><Codec>h264</Codec></Stream"}}}},
        {"ignored-attribute",
         "<PresetCollection><Preset colour=\"red\"></Preset></PresetCollection>",
         {{"ignored-attribute", Severity::warning, 26, 38, std::nullopt}}},
        {"misnamed-attribute",
         "<PresetCollection><Preset Name=\"Phone\" id=\"a\"/></PresetCollection>",
         {{"misnamed-attribute", Severity::error, 26, 38, Fixed{26, 38, "name=\"Phone\""}}}},
        {"ignored-container",
         "<PresetCollection><Preset><Container/></Preset></PresetCollection>",
         {{"ignored-container", Severity::warning, 26, 36, std::nullopt}}},
        {"duplicate-id",
         "<PresetCollection><Preset id=\"a\"></Preset><Preset id=\"a\"></Preset></PresetCollection>",
         {{"duplicate-id", Severity::warning, 54, 55, std::nullopt}}},
        {"duplicate-name",
         "<PresetCollection><Preset name=\"A\" id=\"a\"/><Preset name=\"A\" id=\"b\"/></PresetCollection>",
         {{"duplicate-name", Severity::warning, 57, 58, std::nullopt}}},
        {"default-preset",
         "<PresetCollection defaultPreset=\"3\"><Preset/></PresetCollection>",
         {{"default-preset", Severity::warning, 33, 34, std::nullopt}}},
        {"unlisted-category, category-case, extension-dot",
         "<PresetCollection categories=\"Web|Audio\" defaultCategory=\"web\"><Preset category=\"Phones\" extension=\".flv\"/></PresetCollection>",
         {{"category-case", Severity::warning, 58, 61, Fixed{58, 61, "Web"}}, {"unlisted-category", Severity::warning, 81, 87, std::nullopt}, {"extension-dot", Severity::warning, 100, 104, Fixed{100, 101, ""}}}},
        {"categories-separator",
         "<PresetCollection categories=\"Web, Audio\"><Preset category=\"Web\"/></PresetCollection>",
         {{"categories-separator", Severity::warning, 30, 40, Fixed{30, 40, "Web|Audio"}}}},
        {"split-value",
         "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>128<!--k-->000</Bitrate></Stream></Preset></PresetCollection>",
         {{"split-value", Severity::error, 59, 67, Fixed{59, 67, ""}}}},
        {"unexpanded-entity",
         "<PresetCollection><Preset name=\"Caf&eacute;\" id=\"a\"/></PresetCollection>",
         {{"unexpanded-entity", Severity::error, 35, 43, Fixed{35, 43, "\xC3\xA9"}}}},
        {"bare-ampersand",
         "<PresetCollection><Preset name=\"A & B\" id=\"a\"/></PresetCollection>",
         {{"bare-ampersand", Severity::warning, 34, 35, Fixed{34, 35, "&amp;"}}}},
        {"less-than-in-attribute",
         "<PresetCollection><Preset name=\"A < B\" id=\"a\"/></PresetCollection>",
         {{"less-than-in-attribute", Severity::warning, 34, 35, Fixed{34, 35, "&lt;"}}}},
        {"hyphens-in-comment, and a hyphen before the end",
         "<PresetCollection><!-- a -- b ---><Preset id=\"a\"/></PresetCollection>",
         {{"hyphens-in-comment", Severity::warning, 25, 27, Fixed{22, 31, " a - - b - "}}}},
        {"utf8-declared-latin1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"Caf\xC3\xA9\" id=\"a\"/></PresetCollection>",
         {{"utf8-declared-latin1", Severity::error, 30, 40,
           Fixed{30, 82, "UTF-8\"?><PresetCollection><Preset name=\"Caf\xC3\xA9"}}}},
        {"utf8-declared-latin1, beside a Latin-1 byte",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"\xE9 \xE2\x80\x93\" id=\"a\"/>"
         "</PresetCollection>",
         {{"utf8-declared-latin1", Severity::error, 78, 84, Fixed{78, 84, "&#8211;"}}}},
        {"not-utf8",
         "<PresetCollection><Preset name=\"Caf\xE9\" id=\"a\"/></PresetCollection>",
         {{"not-utf8", Severity::error, 35, 36, Fixed{35, 36, "\xC3\xA9"}}}},
        {"misnamed-element, and what it holds checked as if renamed",
         "<PresetCollection><Preset><stream type=\"audio\"><Bitrate>64k</Bitrate></stream></Preset></PresetCollection>",
         {{"misnamed-element", Severity::error, 26, 33,
           Fixed{27, 77, "Stream type=\"audio\"><Bitrate>64k</Bitrate></Stream"}},
          {"partial-number", Severity::error, 56, 59, Fixed{56, 59, "64000"}}}},
        {"invisible-space",
         "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>64000&#160;</Bitrate></Stream></Preset></PresetCollection>",
         {{"invisible-space", Severity::note, 56, 67, std::nullopt}}},
        {"loose-stream-type",
         "<PresetCollection><Preset><Stream type=\"myaudio\"></Stream></Preset></PresetCollection>",
         {{"loose-stream-type", Severity::note, 34, 48, std::nullopt}}},
        {"preset-element-name",
         "<PresetCollection><Item/></PresetCollection>",
         {{"preset-element-name", Severity::note, 18, 23, std::nullopt}}},
        {"unknown-suppression",
         "<PresetCollection><!-- varnix-inspect-ignore extension-dt --><Preset/></PresetCollection>",
         {{"unknown-suppression", Severity::warning, 45, 57, Fixed{45, 57, "extension-dot"}}}},
        {"unused-suppression",
         "<PresetCollection><!-- varnix-inspect-ignore extension-dot --><Preset/></PresetCollection>",
         {{"unused-suppression", Severity::note, 45, 58, std::nullopt}}},
        {"ignored-instruction",
         "<PresetCollection><Preset><Stream type=\"audio\"><?editor fold?><Codec>aac</Codec></Stream></Preset></PresetCollection>",
         {{"ignored-instruction", Severity::note, 47, 55, std::nullopt}}},
    };
    return table;
}

// Flattens a finding to one line, such as "hex-number error 32-36 fix 32-36 16", so that whole
// lists can be compared and a mismatch prints readably. The overload for Expected must build the
// same format, character for character. The message and failsLoad are left out, so the table does
// not pin them.
std::string shown(const Finding& finding) {
    std::string out = std::string(checkName(finding.check)) + " " + severityName(finding.severity) + " " + std::to_string(finding.range.begin) +
                      "-" + std::to_string(finding.range.end);
    // An empty replacement still prints its range and a trailing space, which keeps a deletion
    // apart from no fix at all.
    if (finding.fix) {
        out += " fix " + std::to_string(finding.fix->range.begin) + "-" + std::to_string(finding.fix->range.end) + " " +
               finding.fix->replacement;
    }
    return out;
}

// The wanted side of the same line. The check's name is plain text here, so a misspelt name in the
// table shows up as a mismatch.
std::string shown(const Expected& expected) {
    std::string out = std::string(expected.check) + " " + severityName(expected.severity) + " " +
                      std::to_string(expected.begin) + "-" + std::to_string(expected.end);
    if (expected.fix) {
        out += " fix " + std::to_string(expected.fix->begin) + "-" + std::to_string(expected.fix->end) + " " +
               expected.fix->replacement;
    }
    return out;
}

// Compares the complete list, so an extra finding fails just as a missing one does.
TEST(Checks, EachSmallDocumentGivesExactlyItsFindings) {
    for (const Case& each : cases()) {
        const Inspection inspection = inspectDocument(each.document);
        std::vector<std::string> found, wanted;
        for (const Finding& finding : inspection.findings) found.push_back(shown(finding));
        for (const Expected& expected : each.findings) wanted.push_back(shown(expected));
        EXPECT_EQ(found, wanted) << each.name;
    }
}

// Walks the catalogue and not the table, so a check added to the catalogue without a row fails
// here. What counts is a row that expects the check; its name in the row's title does not.
TEST(Checks, TheTableHoldsEveryCheckTheCoreMakes) {
    for (const CheckInfo& check : checkCatalog()) {
        const std::string name = check.name;
        if (check.id == CheckId::unreadableFile || check.id == CheckId::loadFailed) continue;
        bool covered = false;
        for (const Case& each : cases()) {
            for (const Expected& expected : each.findings) covered = covered || name == expected.check;
        }
        EXPECT_TRUE(covered) << name << " has no case";
    }
}

// load-failed is decided from the findings that make the load fail, not from
// their words.
TEST(Checks, AFindingSaysWhetherItMakesTheLoadFail) {
    // Rows 1 and 2 of the shared table both hold an unreadable-number error, but in row 2 the
    // Stream's type "Audio" selects no kind and the number is stored nowhere, so the load still
    // succeeds. Severity therefore does not decide it: partial-number is an error as well and does
    // not fail the load.
    const struct {
        const char* name;
        std::string document;
        bool fails;
    } table[] = {
        {"malformed", "<PresetCollection><Preset></Stream></PresetCollection>", true},
        {"unreadable number", cases()[1].document, true},
        {"unreadable number where nothing is stored", cases()[2].document, false},
        {"partial number", "<PresetCollection><Preset><Stream type=\"audio\"><Bitrate>1k</Bitrate></Stream></Preset>"
                           "</PresetCollection>", false},
    };
    for (const auto& each : table) {
        const Inspection inspection = inspectDocument(each.document);
        bool fails = false;
        // One finding that fails the load is enough, whatever else was found.
        for (const Finding& finding : inspection.findings) fails = fails || finding.failsLoad;
        EXPECT_EQ(fails, each.fails) << each.name;
        // loaded() has to agree with the findings, so that both ways of asking give one answer.
        EXPECT_EQ(inspection.loaded(), !each.fails) << each.name;
    }
}

// A message names places and preset indexes by marks it holds until the
// inspection is finished; a document's text shown in it is quoted, so that the
// same control characters written in the document are shown escaped and never
// taken for such a mark.
TEST(Checks, NoTextOfTheDocumentIsTakenForAPlaceTheMessageNames) {
    // The literal is split because a hex escape takes every hex digit that follows it: in one
    // piece, the 7s would become part of the escape. The result is seven bytes, the digits between
    // two 0x1e bytes.
    const std::string forged = "\x1e" "77777" "\x1e";  // an index mark
    // Here the backslashes are real characters. This local also hides the functions of the same
    // name for the rest of the test.
    const std::string shown = "\\x1e77777\\x1e";       // the same, as a quoted text shows it
    for (const Case& each : cases()) {
        // The mark after the first byte of every attribute value and text.
        std::string document;
        for (std::size_t at = 0; at < each.document.size(); ++at) {
            document += each.document[at];
            const char c = each.document[at];
            // A quote opens a value only right after '=', which tells it from the closing one.
            const bool opens = c == '>' || (c == '"' && at > 0 && each.document[at - 1] == '=');
            // At the end of the document '<' stands in for the absent byte, so nothing is inserted
            // there.
            const char next = at + 1 < each.document.size() ? each.document[at + 1] : '<';
            // Empty texts and empty values are passed over. Otherwise the first byte is copied
            // here and the index moves past it, so the loop does not copy it twice: the value
            // audio becomes a, the mark, then udio.
            if (opens && next != '<' && next != '"') document += each.document[++at] + forged;
        }
        // The inspection is a temporary; binding the loop directly to its member keeps it alive
        // until the loop ends.
        for (const Finding& finding : inspectDocument(document).findings) {
            std::string message = finding.message;
            // Each pass removes one quoted form, so the message shrinks and the search ends. No
            // row's own document holds 77777, so digits that remain come from a mark that was not
            // shown as quoted text.
            for (std::size_t at = message.find(shown); at != std::string::npos; at = message.find(shown)) {
                message.erase(at, shown.size());
            }
            EXPECT_EQ(message.find("77777"), std::string::npos) << each.name << ": " << finding.message;
        }
    }
}

// The last preset's range ends where the list element's end tag begins, whatever
// comments and instructions after the list hold.
TEST(Outline, TheLastPresetEndsAtTheEndTagOfTheList) {
    // Everything before the end tag, so its size is the offset where that tag begins.
    const std::string list = "<PresetCollection>\n  <Preset name=\"a\"/>\n  <Preset name=\"b\"/>\n";
    const std::string end = "</PresetCollection>";
    // The trailers hold text that looks like end tags inside comments and instructions; a search
    // for "</" backwards from the end of the document would stop in one of them. The empty one is
    // the plain case.
    const char* const after[] = {
        "",
        "\n<!-- </x> -->\n",
        "\n<?note </y>?>\n<!-- </z> -->",
        "\n<!-- </PresetCollection> --><?x </Preset>?>",
    };
    for (const char* trailer : after) {
        const Inspection inspection = inspectDocument(list + end + trailer);
        // ASSERT because the lines below index both presets; a wrong count ends the test at that
        // trailer.
        ASSERT_EQ(inspection.presets.size(), 2u) << trailer;
        // The first preset's range takes in the line break and indent before the second, so the
        // two ranges touch without a gap.
        EXPECT_EQ(inspection.presets[0].range.end, inspection.presets[1].range.begin) << trailer;
        EXPECT_EQ(inspection.presets[1].range.end, list.size()) << trailer;
    }
}

}  // namespace
}  // namespace Varnix::Inspection
