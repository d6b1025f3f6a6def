// Every finding whose message names another place carries that place, so an
// editor can link the two: the text at the related range is what the message
// points at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "varnix_inspection/inspection.h"

namespace {

using Varnix::Inspection::Finding;
using Varnix::Inspection::Inspection;

struct Case {
    const char* check;
    std::string document;
    // Long enough to tell the expected place from its twin: both ids read same, but only the first
    // is followed by the preset named b. It may run on past the range's own end, which is not
    // compared.
    std::string related;  // the text at the related range, from its start
};

// The default attributes give the preset a name and an id; the repeated attribute case passes its
// own instead, so that name= stands there twice.
std::string preset(const std::string& body, const char* attributes = "name=\"a\" id=\"a\"") {
    return std::string("<PresetCollection><Preset ") + attributes + ">" + body + "</Preset></PresetCollection>";
}

TEST(RelatedPlaces, FindingsThatNameAnotherPlacePointAtIt) {
    const std::vector<Case> cases = {
        {"duplicate-id",
         "<PresetCollection><Preset name=\"a\" id=\"same\"/><Preset name=\"b\" id=\"same\"/></PresetCollection>", "same\"/><Preset name=\"b\""},
        {"repeated-parameter", preset("<Stream type=\"audio\"><Bitrate>1</Bitrate><Bitrate>2</Bitrate></Stream>"), "<Bitrate>1"},
        {"repeated-parameter",
         preset("<Stream type=\"audio\"><Bitrate>1</Bitrate></Stream><Stream type=\"audio\"><Bitrate>2</Bitrate></Stream>"), "1</Bitrate>"},
        {"repeated-parameter", preset("", "name=\"a\" name=\"b\""), "name=\"a\""},
        {"ignored-container", preset("<Container><MediaFormat>mp4</MediaFormat></Container><Container/>"), "<Container><MediaFormat>"},
        {"lost-value", preset("<Stream type=\"audio\"><?Codec aac?><Codec>mp3</Codec></Stream>"), "<?Codec"},
        {"ignored-element", "<PresetCollection/><PresetCollection/>", "<PresetCollection/><"},
    };
    for (const Case& c : cases) {
        const Inspection inspection = Varnix::Inspection::inspectDocument(c.document);
        const Finding* found = nullptr;
        for (const Finding& finding : inspection.findings) {
            // Findings of the same check without a related place are passed over, and with several
            // matches the last one wins. The pointer leads into inspection.findings, so it is good
            // only while this inspection lives.
            if (checkName(finding.check) == std::string_view(c.check) && !finding.related.empty()) found = &finding;
        }
        ASSERT_NE(found, nullptr) << c.check << " with a related place in " << c.document;
        // Exactly one place is required, which also guards the index below.
        ASSERT_EQ(found->related.size(), 1u) << c.check;
        const auto& place = found->related[0];
        // Compares as many bytes as the expected text has, starting at the related place, so a
        // range that begins one byte off fails.
        EXPECT_EQ(inspection.text.substr(place.range.begin, c.related.size()), c.related) << c.check << ": " << c.document;
        EXPECT_FALSE(place.message.empty()) << c.check;
        // Holds for each case in the table, the lost value included, where the processing
        // instruction comes before the element. A new case whose related place comes later would
        // fail here.
        EXPECT_LT(place.range.begin, found->range.begin) << c.check << ": the place named is the earlier one";
    }
}

TEST(RelatedPlaces, FindingsOfOnePlaceHaveNone) {
    const Inspection inspection = Varnix::Inspection::inspectDocument(preset("<Stream type=\"audio\"><Bitrate>128k</Bitrate></Stream>"));
    // With no finding at all the loop below would pass without checking anything; the value 128k
    // is there to produce one.
    ASSERT_FALSE(inspection.findings.empty());
    for (const Finding& finding : inspection.findings) EXPECT_TRUE(finding.related.empty()) << checkName(finding.check);
}

}  // namespace
