// A document the parser rejects: the one finding says, in the words of someone
// who writes presets, what is wrong, where, and what to write.
#include <gtest/gtest.h>

#include <string>

#include "varnix_inspection/inspection.h"

namespace {

// Pairs a rejected document with the place and wording of its single finding. The test inspects
// each document from scratch, requires exactly one finding, then compares where it begins and
// looks for the expected words in its message; where the finding ends is not checked.
struct Case {
    const char* document;
    // A byte offset from 0, while messages count lines and columns from 1: in the unclosed Stream
    // case the tag starts at offset 26, which the message calls column 27, and the finding stands
    // at 48, the length of the text.
    std::size_t at;      // where the finding stands
    const char* words;   // a part of its message
};

TEST(ParseFailure, EveryFailureInPlainWordsAtItsPlace) {
    const Case cases[] = {
        {"<PresetCollection>a < b</PresetCollection>", 20, "a '<' that starts no tag"},
        {"<PresetCollection><Preset name=\"a/></PresetCollection>", 31, "the value of name= in <Preset> has no closing quote: end it with \""},
        {"<PresetCollection><Preset name=a/></PresetCollection>", 31, "is not in quotes: write name=\"...\""},
        {"<PresetCollection><Preset name/></PresetCollection>", 31, "the attribute name in <Preset> has no value"},
        {"<PresetCollection><Preset><Stream type=\"audio\">\n", 48,
         "the file ends inside <Stream>, opened at line 1, column 27: close it with </Stream>"},
        {"<PresetCollection><Preset></Stream></PresetCollection>", 26, "the end tag </Stream> does not match the start tag <Preset>"},
        {"<PresetCollection></Preset>", 18, "does not match the start tag <PresetCollection>"},
        {"<PresetCollection><!-- x </PresetCollection>", 22, "a comment (<!--) that is never closed: end it with -->"},
        {"<PresetCollection><![CDATA[ x </PresetCollection>", 27, "never closed: end it with ]]>"},
        {"<PresetCollection><Preset </PresetCollection>", 26, "the start tag <Preset> is never closed"},
        {"<PresetCollection><Preset></Preset x></PresetCollection>", 35, "write </Name>"},
        {"", 0, "the file holds no element"},
    };
    for (const Case& each : cases) {
        const Varnix::Inspection::Inspection inspection = Varnix::Inspection::inspectDocument(each.document);
        // Guards the index below, and also holds the parser's failure to one finding, with no
        // others following from it.
        ASSERT_EQ(inspection.findings.size(), 1u) << each.document;
        const Varnix::Inspection::Finding& finding = inspection.findings[0];
        EXPECT_EQ(finding.range.begin, each.at) << each.document << ": " << finding.message;
        // Only a part has to match, so the rest of a message can be reworded without touching the
        // table.
        EXPECT_NE(finding.message.find(each.words), std::string::npos) << each.document << ": " << finding.message;
    }
}

}  // namespace
