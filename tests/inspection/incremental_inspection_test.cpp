// A document inspected again after a change, reusing the presets the change did
// not touch, against a whole check of the same text: the findings (their
// messages' places and indexes too), the outline and the library's records must
// be the same, and only a change inside the presets may reuse anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "same_inspection.h"
#include "varnix_inspection/incremental_inspection.h"

namespace {

using namespace Varnix::Inspection;

// Used for the incremental inspector and for the whole check alike; with different options on the
// two sides the comparison would mean nothing.
InspectOptions serverOptions() {
    InspectOptions options;
    options.hostView = false;
    options.valueSpans = false;
    options.unicodeText = true;
    return options;
}

// The base text of most cases. It has something for a change to disturb: a default preset given by
// index, where 2 is the third one, a category in another letter case than the header's, a misnamed
// element and a repeated Bitrate. The edits find their place by the first match, so text added
// here must not repeat a snippet they look for.
const std::string kDocument =
    "<?xml version=\"1.0\"?>\n"
    "<PresetCollection version=\"1\" categories=\"Audio|Video\" defaultPreset=\"2\">\n"
    "  <Preset name=\"One\" id=\"a\" category=\"Audio\"><Stream type=\"audio\"><Codec>aac</Codec></Stream></Preset>\n"
    "  <Preset name=\"Two\" id=\"b\" category=\"video\"><Stream type=\"video\"><FrameRate>29.97</FrameRate></Stream></Preset>\n"
    "  <!-- the last one -->\n"
    "  <Presett name=\"Three\" id=\"c\">\n"
    "    <Stream type=\"audio\"><Bitrate>128k</Bitrate><Bitrate>2</Bitrate></Stream>\n"
    "  </Presett>\n"
    "</PresetCollection>\n";

struct Edit {
    std::string from, to;  // the first `from` replaced
    bool reused;           // whether the check after it may reuse kept presets
};

// The edits build on each other: a later one may look for what an earlier one wrote. Rows that
// need another structure give their own document as the third item.
struct Case {
    const char* name;
    std::vector<Edit> edits;  // one after the other
    std::string document = kDocument;
};

// Two presets and the text around them; `first` and `second` are their Streams.
std::string twoPresets(const std::string& before, const std::string& first, const std::string& between,
                       const std::string& second) {
    // `before` stands ahead of the root element, so it can hold an XML declaration or a DOCTYPE.
    // `between` goes in as it is and has to bring its own line end.
    return before + "<PresetCollection version=\"1\">\n  <Preset name=\"One\">" + first + "</Preset>\n" + between +
           "  <Preset name=\"Two\">" + second + "</Preset>\n</PresetCollection>\n";
}

const std::string kAudio = "<Stream type=\"audio\"><Bitrate>128k</Bitrate></Stream>";

// Reports a snippet that is not there as a test failure and returns the text unchanged, because
// replace at npos would throw and end the whole test.
std::string edited(std::string text, const Edit& edit) {
    const std::size_t at = text.find(edit.from);
    EXPECT_NE(at, std::string::npos) << edit.from;
    return at == std::string::npos ? text : text.replace(at, edit.from.size(), edit.to);
}

TEST(IncrementalInspection, EqualsAWholeCheckAfterEachChange) {
    // The flags spell out the rule. Changes in a preset or in the text between presets mostly
    // allow reuse; changes in the header, in the DOCTYPE or after the collection do not. Broken
    // XML gives false, but the presets kept before it still count: its repair is true again,
    // unless the header changed in the meantime. In the second row the longer snippet with the
    // category picks the second preset, since by then both have the id "a".
    const std::vector<Case> cases = {
        {"a value inside one preset", {{"29.97", "30", true}, {"aac", "ac4", true}}},
        {"an id the first preset has too", {{"id=\"b\"", "id=\"a\"", true}, {"id=\"a\" category=\"video\"", "id=\"x\" category=\"video\"", true}}},
        {"a name an earlier preset has", {{"name=\"Three\"", "name=\"One\"", true}}},
        {"a line more before a message that names a line",
         {{"<Codec>aac</Codec>", "\n      <Codec>aac</Codec>\n", true}, {"\n      <Codec>", "<Codec>", true}}},
        {"the first preset deleted: the default one is gone, the indexes move",
         {{"  <Preset name=\"One\" id=\"a\" category=\"Audio\"><Stream type=\"audio\"><Codec>aac</Codec></Stream></Preset>\n", "", true}}},
        {"a preset inserted before a misnamed one",
         {{"  <!-- the last one -->\n", "  <Preset name=\"New\" id=\"b\"/>\n  <!-- the last one -->\n", true}}},
        {"a preset appended at the end",
         {{"</Presett>\n", "</Presett>\n  <Preset name=\"Two\"><Stream type=\"audio\"><Bitrate>1x</Bitrate></Stream></Preset>\n", true}}},
        {"a category that the header lists in another case", {{"category=\"Audio\"", "category=\"audio\"", true}}},
        {"the XML broken and repaired", {{"<Codec>aac</Codec>", "<Codec>aac</Codek>", false}, {"</Codek>", "</Codec>", true}, {"aac", "mp3", true}}},
        {"the XML broken, then the header changed", {{"29.97", "29.97<", false}, {"defaultPreset=\"2\"", "defaultPreset=\"1\"", false}, {"29.97<", "29.97", false}}},
        {"a stray text between presets", {{"</Preset>\n  <!--", "</Preset>\n  text <!--", false}}},
        {"the header changed", {{"defaultPreset=\"2\"", "defaultPreset=\"1\"", false}, {"29.97", "25", true}}},
        {"a suppression in the text between presets",
         {{"<!-- the last one -->", "<!-- varnix-inspect-ignore repeated-parameter -->", true},
          {"varnix-inspect-ignore repeated-parameter", "varnix-inspect-ignore duplicate-id", true}}},
        {"a number that fails the load", {{"128k", "x", false}, {"<Bitrate>x", "<Bitrate>1", true}}},
        {"text after the collection", {{"</PresetCollection>\n", "</PresetCollection>\n<!-- after -->\n", false}}},
        {"presets without an id move", {{"<Bitrate>128k", "<Bitrate>\n\n128k", true}},
         twoPresets("", kAudio, "", "")},
        {"a CDATA section in a value",
         {{"64", "6x", true}, {"CDATA[aac]", "CDATA[ac3]", true}, {"ac3]]", "ac3]] ]]>", true}},
         twoPresets("", "<Stream type=\"audio\"><Codec><![CDATA[aac]]></Codec></Stream>", "",
                    "<Stream type=\"audio\"><Bitrate>64</Bitrate></Stream>")},
        {"a CDATA section between presets", {{"<![CDATA[x]]>", "", false}, {"128k", "96k", true}},
         twoPresets("", kAudio, "  <![CDATA[x]]>\n", kAudio)},
        {"entities a DOCTYPE declares",
         {{"&co; A", "&co; B", true}, {"128k", "128", true}, {"\"Co\">", "\"Co\"><!ENTITY x \"X\">", false}},
         twoPresets("<!DOCTYPE PresetCollection [<!ENTITY co \"Co\">]>\n", "", "",
                    "<Stream type=\"audio\"><Bitrate>128k</Bitrate></Stream><Container><MediaFormat>&co; A</MediaFormat></Container>")},
        {"an encoding declaration the text does not follow",
         {{"128k", "96k", true}, {"\xE9", "e", true}},
         twoPresets("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", kAudio, "",
                    "<Container><MediaFormat>caf\xE9</MediaFormat></Container>")},
        {"bytes that are not UTF-8 beside a character that is",
         {{"\xC3\xA9", "e", true}, {"e<", "\xC3\xA9<", true}, {"128k", "96k", true}},
         twoPresets("", "<Container><MediaFormat>caf\xE9</MediaFormat></Container>", "",
                    "<Stream type=\"audio\"><Bitrate>128k</Bitrate><Codec>\xC3\xA9</Codec></Stream>")},
        {"a comment that reaches over a preset",
         {{"old", "older", true}, {"128k", "96k", true}, {"-->\n", "\n", false}},
         twoPresets("", kAudio, "  <!-- <Preset name=\"old\"/>\n  -->\n", kAudio)},
        {"hyphens in comments: in a preset and after it are the preset's, before the first and after the list the header's",
         {{"in -- one", "in - one", true},
          {"between -- them", "between - them", true},
          {"between - them", "between -- -- them", true},
          {"<!-- last- -->", "<!-- last--->", true},
          {"list -- start", "list start", false},
          {"after -- all", "after all", false},
          {"128k", "96k", true}},
         "<PresetCollection version=\"1\">\n  <!-- list -- start -->\n  <Preset name=\"One\">" + kAudio +
             "<!-- in -- one --></Preset>\n  <!-- between -- them -->\n  <Preset name=\"Two\">" + kAudio +
             "</Preset>\n  <!-- last- -->\n</PresetCollection>\n<!-- after -- all -->\n"},
        {"a comment opened in one preset and closed in the next",
         {{"<Preset name=\"Two\">", "<Preset name=\"Two\">-->", true}, {"<Preset name=\"One\">", "<Preset name=\"One\"><!--", false},
          {"<!--", "", true}},
         twoPresets("", kAudio, "", kAudio)},
    };
    for (const Case& c : cases) {
        // A new inspector for each case, so that nothing kept from another document can help or
        // hide an error, but the same one for all edits of the case, as reuse builds on the check
        // before.
        IncrementalInspector inspector(serverOptions());
        std::string text = c.document;
        // The first inspection has nothing to reuse; it fills what the edits below start from.
        expectSameInspection(inspector.inspect(text), inspectDocument(text, serverOptions()), c.name);
        for (const Edit& edit : c.edits) {
            text = edited(text, edit);
            const std::string context = std::string(c.name) + ", after " + edit.to + ":\n" + text;
            // inspectDocument starts from nothing each time and so gives the expected result, also
            // for text that does not parse.
            expectSameInspection(inspector.inspect(text), inspectDocument(text, serverOptions()), context);
            // Checked besides the equality: an inspector that always did the whole check would
            // give the same results, and one that reused too boldly might still be right by luck.
            EXPECT_EQ(inspector.reused(), edit.reused) << context;
        }
    }
}

// A slice keeps the collection around a single preset, and its offsets must lead back into the
// full text, so that something found in the slice can be placed in the document.
TEST(IncrementalInspection, ASliceIsTheDocumentWithOnePresetAndMapsBack) {
    IncrementalInspector inspector(serverOptions());
    // Has to come first: sliceAt answers only for the text this call was given.
    inspector.inspect(kDocument);
    const std::size_t inSecond = kDocument.find("29.97");
    const std::optional<PresetSlice> slice = inspector.sliceAt(kDocument, inSecond);
    ASSERT_TRUE(slice);
    // Counted from 0 in the whole document, although the preset is the only one in the slice.
    EXPECT_EQ(slice->firstIndex, 1);
    EXPECT_EQ(slice->text.find("name=\"One\""), std::string::npos);
    EXPECT_EQ(slice->text.find("Three"), std::string::npos);
    const std::size_t inSlice = slice->text.find("29.97");
    EXPECT_EQ(slice->toText(inSlice), inSecond);
    // A second point, behind the kept preset. There the third preset is cut out as well, so the
    // distance to the full text is another one than inside the preset, and adding one fixed shift
    // would fail here.
    EXPECT_EQ(slice->toText(slice->text.find("</PresetCollection>")), kDocument.find("</PresetCollection>"));
    // An offset in the header still gives a slice, one without presets.
    const std::optional<PresetSlice> header = inspector.sliceAt(kDocument, kDocument.find("categories"));
    ASSERT_TRUE(header);
    // The space after the name matters: without it the search would match the start of
    // <PresetCollection.
    EXPECT_EQ(header->text.find("<Preset "), std::string::npos);
    // One character more than the inspected text is enough to get no slice, as offsets kept from
    // the last inspection might not fit it.
    EXPECT_FALSE(inspector.sliceAt(kDocument + " ", 0)) << "only the text last inspected";
}

}  // namespace
