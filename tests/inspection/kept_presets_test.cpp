// A document checked again after edits in many places at once, reusing the
// presets no edit touched, against a whole check of the same text (findings,
// outline, records, values and the host's view), and the fix engine's document
// after its fixes against a whole check of the bytes it wrote.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engines/kept_presets.h"
#include "same_inspection.h"
#include "varnix_inspection/fix_engine.h"

namespace {

using namespace Varnix::Inspection;

// As the fix engine inspects a file for varnix-inspect's text report, and as for its --check lines.
std::vector<InspectOptions> optionSets() {
    InspectOptions report;
    report.valueTexts = false;
    InspectOptions lines = report;
    lines.hostView = false;
    InspectOptions hover;  // every value's text, the host's view
    // In the fix test below the expected side has valueTexts turned off, so report and hover
    // differ there only in what fixDocument is asked for, not in what its result must equal.
    return {report, lines, hover};
}

// Name and id get the same text, so a case can change one and leave the other: name="b" becomes
// name="a" while id="b" stays. The string is a whole line with its line end, so replacing it with
// nothing removes the line as well.
std::string preset(const std::string& name, const std::string& inside) {
    return "  <Preset name=\"" + name + "\" id=\"" + name + "\" category=\"Web\">" + inside + "</Preset>\n";
}

const std::string kAudio = "<Stream type=\"audio\"><Bitrate>128k</Bitrate><Codec>aac</Codec></Stream>";
const std::string kVideo = "<Stream type=\"video\"><FrameRate>30</FrameRate><Width>640</Width></Stream>";

// The cases count occurrences through this text: 128k stands in a and c, while 30 and 640 stand in
// b, c and e. So 30 with occurrence 2 is the frame rate of e, and the closing tag with occurrence
// 4 ends the last preset. Adding, moving or refilling a preset here can shift what the cases edit.
const std::string kDocument =
    "<?xml version=\"1.0\"?>\n<PresetCollection version=\"1\" categories=\"Web|Audio\" defaultPreset=\"3\">\n" +
    preset("a", kAudio) + preset("b", kVideo) + "  <!-- between -->\n" + preset("c", kAudio + kVideo) +
    preset("d", "") + preset("e", kVideo) + "</PresetCollection>\n";

struct Replacement {
    std::string from, to;
    int occurrence = 0;  // which occurrence of `from`, from the first
};

struct Case {
    const char* name;
    std::vector<Replacement> replacements;  // at once, in text order
    // True when checkedAfterEdits must return an inspection, false when it must return no value.
    bool reused;
};

// Gives a half-open byte range in the text passed in, so the edit fits that version of the text
// only. Too few occurrences give nullopt, which the test asserts on, so a case that no longer
// matches the document fails instead of testing nothing.
std::optional<TextEdit> editOf(const std::string& text, const Replacement& replacement) {
    std::size_t at = text.find(replacement.from);
    // Occurrence 0 skips the loop and keeps the first match. Each further step searches from one
    // byte after the last match, so overlapping matches would count separately.
    for (int skip = 0; skip < replacement.occurrence && at != std::string::npos; ++skip) {
        at = text.find(replacement.from, at + 1);
    }
    if (at == std::string::npos) return std::nullopt;
    return TextEdit{{at, at + replacement.from.size()}, replacement.to};
}

TEST(KeptPresets, EditsInManyPresetsAtOnceEqualAWholeCheck) {
    // Edits of one case may touch: deleting b ends at the very byte where the replacement of the
    // comment line begins, because that line follows b directly.
    const std::vector<Case> cases = {
        {"a value in every other preset", {{"128k", "128000"}, {"128k", "96000", 1}, {"30", "25:1", 2}}, true},
        {"values in two presets side by side", {{"30", "30:1"}, {"128k", "64", 1}}, true},
        {"a preset emptied and another filled", {{kVideo, ""}, {"<Preset name=\"d\" id=\"d\" category=\"Web\">", "<Preset name=\"d\" id=\"d\" category=\"Web\">" + kAudio}}, true},
        {"a name made a duplicate, an id made unique", {{"name=\"b\"", "name=\"a\""}, {"id=\"e\"", "id=\"x\""}}, true},
        {"lines added in one preset before a message naming a line", {{"<Codec>aac", "\n\n<Codec>aac"}, {"640", "64O", 1}}, true},
        {"a preset deleted and one inserted", {{preset("b", kVideo), ""}, {"  <!-- between -->\n", "  <Preset name=\"n\"/>\n  <!-- between -->\n"}}, true},
        {"a text inserted at a preset's start and at the list's end",
         {{"  <Preset name=\"c\"", "  <Preset name=\"new\"/><Preset name=\"c\""}, {"</Preset>\n", "</Preset>\n  <Preset name=\"z\"/>\n", 4}}, true},
        {"a comment opened in one preset and closed in another",
         {{"<Codec>aac</Codec>", "<Codec>aac</Codec><!--"}, {"<Width>640</Width>", "--><Width>640</Width>", 1}}, false},
        {"XML broken in one preset", {{"<Codec>aac</Codec>", "<Codec>aac</Codek>", 1}, {"30", "25", 2}}, false},
        {"a number that fails the load", {{"128k", "x", 1}}, false},
        {"the header changed beside a preset", {{"defaultPreset=\"3\"", "defaultPreset=\"1\""}, {"128k", "1"}}, false},
        {"text outside every element between presets", {{"  <!-- between -->\n", "  text\n"}}, false},
    };
    for (const InspectOptions& options : optionSets()) {
        const InspectedText before = checkedWhole(kDocument, options);
        ASSERT_TRUE(before.kept);
        // The check that keeps presets must itself equal a plain one, or the cases below would
        // start from a wrong base.
        expectSameInspection(before.inspection, inspectDocument(kDocument, options), "the document as it is");
        for (const Case& c : cases) {
            std::vector<TextEdit> edits;
            for (const Replacement& replacement : c.replacements) {
                // Each edit is looked up in the unedited document, not in the result of the one
                // before, so a replacement that adds or removes a match does not renumber the
                // later ones.
                const std::optional<TextEdit> edit = editOf(kDocument, replacement);
                ASSERT_TRUE(edit) << c.name << ": " << replacement.from;
                edits.push_back(*edit);
            }
            const std::string text = applyEdits(kDocument, edits);
            // The edits carry offsets of the old text and go in with the new text. Every case
            // starts again from the same kept state of kDocument, so no case builds on another.
            const std::optional<InspectedText> again = checkedAfterEdits(*before.kept, text, edits, options);
            EXPECT_EQ(again.has_value(), c.reused) << c.name << ":\n" << text;
            // A refused reuse leaves nothing to compare. A reuse that was not expected has already
            // failed above and is still compared, which shows whether its result was wrong too.
            if (!again) continue;
            const Inspection whole = inspectDocument(text, options);
            expectSameInspection(again->inspection, whole, std::string(c.name) + ":\n" + text);
            // The version after keeps presets of both checks: edited again, it still equals a whole check.
            const std::optional<TextEdit> next = editOf(text, {"Web\">", "Audio\">", 3});
            // Occurrence 3 is the fourth match, usually in d; with b deleted it is in e, since the
            // inserted preset has no category.
            ASSERT_TRUE(next) << c.name;
            const std::string nextText = applyEdits(text, {*next});
            // This edit's offsets belong to the edited text, so it goes with the state kept from
            // the second check, not with the first one. Reuse is required here for every case that
            // gets this far.
            const std::optional<InspectedText> third = checkedAfterEdits(*again->kept, nextText, {*next}, options);
            ASSERT_TRUE(third) << c.name;
            expectSameInspection(third->inspection, inspectDocument(nextText, options), std::string(c.name) + ", then:\n" + nextText);
        }
    }
}

TEST(KeptPresets, TheFixedDocumentEqualsAWholeCheckOfTheBytesWritten) {
    std::string many = "<PresetCollection version=\"1\" categories=\"Web\">\n";
    // Three shapes take turns, 20 presets of each, so neighbours differ. The third has no content
    // and a rank built from its index: preset 2 gets 0x12 and preset 59 gets 0x159.
    for (int index = 0; index < 60; ++index) {
        const std::string number = std::to_string(index);
        many += index % 3 == 0 ? preset("p" + number, kAudio)
                : index % 3 == 1 ? preset("p" + number, kVideo)
                                 : "  <Preset name=\"p" + number + "\" rank=\"0x1" + number + "\"/>\n";
    }
    many += "</PresetCollection>\n";
    const std::vector<std::string> documents = {
        many,
        kDocument,
        // A fix that uncovers another: the renamed Stream's parameters are fixed in the second pass.
        "<PresetCollection>\n" + preset("a", "<stream type=\"audio\"><Bitrate>96k</Bitrate></stream>") +
            preset("b", kAudio) + "</PresetCollection>\n",
        // Fixes the self-check refuses among ones it keeps.
        "<PresetCollection>\n" + preset("a", kAudio) + preset("b", "<Stream type=\"Audio\"><Bitrate>1</Bitrate></Stream><Stream type=\"audio\"><Bitrate>2</Bitrate></Stream>") +
            preset("c", kVideo) + "</PresetCollection>\n",
    };
    for (const std::string& document : documents) {
        for (const InspectOptions& options : optionSets()) {
            FixOptions fixOptions;
            fixOptions.inspect = options;
            const FixOutcome outcome = fixDocument(document, fixOptions);
            // Without a change the comparison below would hold for an untouched document and say
            // nothing about fixes.
            EXPECT_TRUE(outcome.changed()) << document;
            InspectOptions whole = options;
            whole.valueTexts = false;  // as the fix engine inspects
            expectSameInspection(outcome.after, inspectDocument(outcome.bytes, whole), outcome.bytes);
        }
    }
}

}  // namespace
