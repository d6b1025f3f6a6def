// Completion on documents as they are while typed: each case marks the cursor
// with '|' and lists labels that must, and must not, be offered there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "features/completion_context.h"
#include "features/completion_suggestions.h"

namespace Varnix::LanguageServer {
namespace {

// One document with its cursor. Labels in neither list are not checked, so a case names only those
// that tell its place apart from others.
struct Case {
    const char* what;
    std::string text;  // '|' is the cursor
    std::vector<std::string> offered;
    std::vector<std::string> notOffered;
    // Checks wordBegin, where the word being typed starts. It is empty when the cursor follows a
    // bracket, a quote or a space directly.
    const char* typed = "";  // the text from wordBegin to the cursor
};

// Takes the first bar out of the text and asks for suggestions at its place, so the text must
// contain one: without it, erase throws. For a document ending in Pr with the cursor after it,
// wordBegin is two characters back and typed becomes Pr. Later bars stay in the text as ordinary
// characters.
std::vector<Suggestion> suggestionsAt(const std::string& marked, std::string* typed = nullptr) {
    std::string text = marked;
    const std::size_t cursor = text.find('|');
    text.erase(cursor, 1);
    const CompletionContext context = completionContextAt(text, cursor);
    if (typed) *typed = text.substr(context.wordBegin, cursor - context.wordBegin);
    return suggestionsFor(context, SuggestionStyle{});
}

// Keeps the order of the suggestions, which the category test relies on when it compares whole
// lists.
std::vector<std::string> labelsOf(const std::vector<Suggestion>& suggestions) {
    std::vector<std::string> labels;
    for (const Suggestion& suggestion : suggestions) labels.push_back(suggestion.label);
    return labels;
}

// Leaves both the collection and the preset open, so the bodies added to it are unfinished
// documents like those an editor holds during typing.
const char* const kHead = "<PresetCollection version=\"1\">\n<Preset name=\"a\">\n";

std::string inPreset(const std::string& body) { return kHead + body; }

TEST(Completion, OffersWhatTheLibraryReadsAtTheCursor) {
    // Some rules are spread over several cases. Parameters after the cursor count as present too,
    // but only in the same stream: Bitrate below the cursor is withheld, while QScale in the next
    // stream is not. A type of x-video counts as video. A closing tag has a slash in its label
    // after a lone bracket, but not once the slash is typed. A start tag or value left open must
    // not hide the stream around the cursor.
    const std::vector<Case> cases = {
        {"the document element", "<|", {"PresetCollection"}, {"Preset", "Stream"}},
        {"a preset in the collection", "<PresetCollection>\n  <Pr|", {"Preset", "/PresetCollection"}, {"Stream"}, "Pr"},
        {"a preset's children", inPreset("<|"), {"Container", "Stream", "/Preset"}, {"Codec"}},
        {"a second Container is not read", inPreset("<Container/>\n<|"), {"Stream"}, {"Container"}},
        {"an audio stream's parameters", inPreset("<Stream type=\"audio\">\n<|"),
         {"Codec", "SampleRate", "ChannelLayout", "Bitrate", "QScale", "/Stream"}, {"Width", "FrameRate", "DAR"}},
        {"a video stream's parameters", inPreset("<Stream type=\"x-video\">\n<Bit|"),
         {"Codec", "Width", "Height", "FrameRate", "DAR", "Bitrate"}, {"SampleRate", "ChannelLayout"}, "Bit"},
        {"a stream of no kind: both kinds' parameters", inPreset("<Stream>\n<|"), {"SampleRate", "Width"}, {}},
        {"parameters present before and after the cursor",
         inPreset("<Stream type=\"audio\">\n<Codec>aac</Codec>\n<|\n<Bitrate>1</Bitrate>\n</Stream>\n<Stream type=\"audio\"><QScale>2</QScale></Stream>"),
         {"SampleRate", "QScale"}, {"Codec", "Bitrate"}},
        {"a container's child", inPreset("<Container>\n<|"), {"MediaFormat", "/Container"}, {"Stream"}},
        {"the closing tag", inPreset("<Stream type=\"audio\">\n<Codec>aac</Codec>\n</|"), {"Stream"}, {"Preset"}},
        {"header attributes", "<PresetCollection version=\"1\" |", {"categories", "defaultPreset", "defaultCategory"}, {"version"}},
        {"preset attributes, not those already written", "<PresetCollection>\n<Preset na| id=\"x\">",
         {"name", "category", "desc", "extension", "rank"}, {"id"}, "na"},
        {"Stream attributes", inPreset("<Stream |"), {"type"}, {"name"}},
        {"type values", inPreset("<Stream type=\"au|"), {"audio", "video"}, {}, "au"},
        {"audio codecs in an audio stream", inPreset("<Stream type=\"audio\">\n<Codec>|"),
         {"aac", "mp3", "ac3", "flac"}, {"h264", "vp8"}},
        {"video codecs in a video stream, half typed", inPreset("<Stream type=\"video\">\n<Codec>h2|"),
         {"h264", "h263", "mpeg4"}, {"aac"}, "h2"},
        {"container formats", inPreset("<Container>\n<MediaFormat> |"), {"mp4", "matroska", "webm"}, {"h264"}},
        {"an unclosed start tag before the cursor", inPreset("<Stream type=\"video\"\n<|"), {"Width"}, {"SampleRate"}},
        {"an unclosed value before the cursor", inPreset("<Stream type=\"video\n<|"), {"Width"}, {"SampleRate"}},
        {"markup passed over", inPreset("<!-- <Stream type=\"audio\"> -->\n<?pi <x> ?>\n<|"), {"Container", "Stream"}, {"Codec"}},
        {"an empty line in a preset", inPreset("  |\n</Preset>"), {"Container", "Stream", "/Preset"}, {"Codec"}},
        {"an empty line in a stream", inPreset("<Stream type=\"audio\">\n  |"), {"Codec", "Bitrate"}, {"Width"}},
        {"an empty line in the collection", "<PresetCollection>\n  |", {"Preset"}, {"Stream"}},

    };
    for (const Case& c : cases) {
        std::string typed;
        // Suggestions are not narrowed to the typed word: after h2 the case still expects mpeg4,
        // and after Bit it expects Codec. What was typed is reported through wordBegin instead.
        const std::vector<std::string> labels = labelsOf(suggestionsAt(c.text, &typed));
        for (const std::string& label : c.offered) {
            EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end()) << c.what << ": " << label << " missing";
        }
        // Needed beside the first loop, which would also pass if every label were offered
        // everywhere.
        for (const std::string& label : c.notOffered) {
            EXPECT_EQ(std::find(labels.begin(), labels.end(), label), labels.end()) << c.what << ": " << label << " offered";
        }
        EXPECT_EQ(typed, c.typed) << c.what;
    }
}

// The list must be completely empty here, closing tags included. The project cases keep completion
// out of XML of other kinds, and the Bitrate cases show that a value is not mistaken for a place
// where tags may start.
TEST(Completion, OffersNothingWhereNothingIsRead) {
    const std::vector<std::string> texts = {
        "<project>\n  <|",                          // another kind of XML
        "<project>\n  <build |",
        inPreset("<!-- <|"),                         // in a comment
        inPreset("<Stream type=\"audio\">\n<Bitrate>|"),  // a number: nothing to choose from
        inPreset("<Stream type=|"),
        inPreset("<Stream type=\"audio\">\n<Bitrate> |"),  // in a value: no tags
        "<PresetCollection>\n<Preset category=\"|",        // a header that lists no categories
    };
    for (const std::string& text : texts) EXPECT_TRUE(suggestionsAt(text).empty()) << text;
}

// The header's categories are separated by '|', the cursor's mark elsewhere: the cursor is at the end here.
TEST(Completion, ACategoryIsOneTheHeaderLists) {
    // The first text has spaces around a bar and a bar at the end, so names must be trimmed and
    // the empty last entry dropped. In the second the cursor is in the same header tag that lists
    // the categories, which is still unfinished.
    const std::string texts[] = {"<PresetCollection categories=\"Web | Audio|\">\n<Preset name=\"a\" category=\"",
                                 "<PresetCollection categories=\"Web|Audio\" defaultCategory=\""};
    for (const std::string& text : texts) {
        // Calls the two steps directly, because suggestionsAt would take the first bar between the
        // categories for the cursor.
        const std::vector<std::string> labels = labelsOf(suggestionsFor(completionContextAt(text, text.size()), SuggestionStyle{}));
        // Compares the whole list, so header order matters and no other label may appear.
        EXPECT_EQ(labels, (std::vector<std::string>{"Web", "Audio"})) << text;
    }
}

// No bracket has been typed on the empty line, so the inserted text must bring its own. The label
// stays the bare name, which is why the searches below look for Stream and /Preset.
TEST(Completion, OnAnEmptyLineTheTagIsWrittenWhole) {
    const std::vector<Suggestion> suggestions = suggestionsAt(inPreset("  |\n</Preset>"));
    const auto stream = std::find_if(suggestions.begin(), suggestions.end(), [](const Suggestion& s) { return s.label == "Stream"; });
    ASSERT_NE(stream, suggestions.end());
    // The start tag is left open, so that attributes can follow the name.
    EXPECT_EQ(stream->insert, "<Stream");
    const auto closing = std::find_if(suggestions.begin(), suggestions.end(), [](const Suggestion& s) { return s.label == "/Preset"; });
    ASSERT_NE(closing, suggestions.end());
    EXPECT_EQ(closing->insert, "</Preset>");
}

TEST(Completion, CodecsAndFormatsCarryTheirIdentifier) {
    const std::vector<Suggestion> codecs = suggestionsAt(inPreset("<Stream type=\"audio\"><Codec>|"));
    const auto ac3 = std::find_if(codecs.begin(), codecs.end(), [](const Suggestion& s) { return s.label == "ac3"; });
    ASSERT_NE(ac3, codecs.end());
    // The detail gives the identifier in decimal: 65540 is 0x10004, the form in which audio codecs
    // appear in dictionaries.
    EXPECT_EQ(ac3->detail, "audio codec, identifier 65540");
    const std::vector<Suggestion> formats = suggestionsAt(inPreset("<Container><MediaFormat>|"));
    // Fatal, since calling front on an empty list is undefined.
    ASSERT_FALSE(formats.empty());
    // The formats come in a fixed order that starts with mp4, identifier 1, and not in
    // alphabetical order.
    EXPECT_EQ(formats.front().label, "mp4");
    EXPECT_EQ(formats.front().detail, "container format, identifier 1");
}

// Checks the whole preset offered after a bracket, once with tab stops and once as plain text for
// an editor without snippet support.
TEST(Completion, NewPresetSnippetHasAContainerAndTwoStreams) {
    std::string text = "<PresetCollection>\n  <|";
    text.erase(text.find('|'), 1);
    // The context depends only on the text and the cursor, so one serves both styles.
    const CompletionContext context = completionContextAt(text, text.size());
    for (const bool snippets : {false, true}) {
        const std::vector<Suggestion> suggestions = suggestionsFor(context, SuggestionStyle{snippets, "  "});
        // Searched by kind, which stays snippet even when the text is plain; the snippet member is
        // what tells the two forms apart.
        const auto preset = std::find_if(suggestions.begin(), suggestions.end(),
                                         [](const Suggestion& s) { return s.kind == SuggestionKind::snippet; });
        ASSERT_NE(preset, suggestions.end());
        EXPECT_EQ(preset->snippet, snippets);
        // Both forms begin without the bracket, which is already in the text. Indentation starts
        // from the two spaces before it and grows by the style's two per level: four for
        // Container, six for MediaFormat, and back to two for the closing tag. The numbered stops
        // hold the same defaults the plain form writes out, and $0 is where the cursor ends up.
        const std::string expected = snippets ? "Preset name=\"${1:name}\" id=\"${2:id}\">\n"
                                                "    <Container>\n      <MediaFormat>${3:mp4}</MediaFormat>\n    </Container>\n"
                                                "    <Stream type=\"video\">\n      <Codec>${4:h264}</Codec>\n    </Stream>\n"
                                                "    <Stream type=\"audio\">\n      <Codec>${5:mp2}</Codec>\n    </Stream>\n"
                                                "  </Preset>$0"
                                              : "Preset name=\"name\" id=\"id\">\n"
                                                "    <Container>\n      <MediaFormat>mp4</MediaFormat>\n    </Container>\n"
                                                "    <Stream type=\"video\">\n      <Codec>h264</Codec>\n    </Stream>\n"
                                                "    <Stream type=\"audio\">\n      <Codec>mp2</Codec>\n    </Stream>\n"
                                                "  </Preset>";
        EXPECT_EQ(preset->insert, expected);
    }
}

// The name is that of the first real element, with its prefix kept, as in xs:schema. A byte order
// mark, the XML declaration, processing instructions, comments and a DOCTYPE are passed over, even
// when a comment holds a tag or the DOCTYPE has a closing bracket inside its square brackets. An
// empty name means that no element was found, as for empty text, plain words, an unclosed comment
// or a run of opening brackets.
TEST(DocumentElement, IsFoundPastTheProlog) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<PresetCollection/>", "PresetCollection"},
        {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <PresetCollection> -->\n<project>", "project"},
        {"<!DOCTYPE x [ <!ENTITY a \"b\"> ]>\n<?pi?><xs:schema xmlns:xs=\"x\">", "xs:schema"},
        {"", ""},
        {"hello, world", ""},
        {"<!-- unclosed <project>", ""},
        {"<<<<", ""},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(documentElementName(text), name) << text;
}

}  // namespace
}  // namespace Varnix::LanguageServer
