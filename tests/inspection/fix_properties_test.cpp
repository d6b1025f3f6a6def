// The rule every certain fix keeps: applied on its own, it changes what the host
// gets for its own value and nothing else, the value it writes is the one its
// message said the author meant, and that value is then read whole. Each case
// is a preset between two others, so that there is something else to keep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "varnix_inspection/fix_engine.h"
#include "varnix_inspection/inspection.h"

using namespace Varnix::Inspection;

namespace {

// Wraps the presets under test so that one of them gets index 1, between index 0 and index 2. The
// neighbours and the header carry values of their own, among them a category, a rank and both
// stream types, so that a fix that spills over shows up as a changed item.
std::string between(const std::string& presets) {
    return "<PresetCollection version=\"1\" categories=\"Web|Audio\" defaultCategory=\"Web\">"
           "<Preset name=\"first\" category=\"Web\"><Stream type=\"audio\"><Bitrate>96000</Bitrate>"
           "<SampleRate>48000</SampleRate></Stream></Preset>" +
           presets +
           "<Preset name=\"last\" rank=\"2\"><Stream type=\"video\"><Codec>h264</Codec><Width>640</Width></Stream>"
           "</Preset></PresetCollection>";
}

// Built once on the first call and handed out by reference. A document may hold several findings;
// the test takes their fixes one at a time. The last one stands without neighbours because its
// finding is in the header. The test demands more than 20 certain fixes in total, so taking
// documents out can make it fail.
const std::vector<std::string>& cases() {
    static const std::vector<std::string> documents = {
        between("<Preset rank=\"0x10\" name=\"a\"/>"),
        between("<Preset><Stream type=\"audio\"><Bitrate>128k</Bitrate><SampleRate>44,100</SampleRate></Stream></Preset>"),
        between("<Preset><Stream type=\"video\"><Width>1,920|1,280</Width><Height>1,080|720</Height></Stream></Preset>"),
        between("<Preset><Stream type=\"audio\"><SampleRate>96000, 48000</SampleRate><Bitrate>6 000 000</Bitrate>"
                "</Stream></Preset>"),
        between("<Preset><Stream type=\"video\"><FrameRate>29.97</FrameRate><DAR>16/9</DAR></Stream></Preset>"),
        between("<Preset><Stream type=\"video\"><Codec>x264</Codec></Stream><Container><MediaFormat>mkv</MediaFormat>"
                "</Container></Preset>"),
        between("<Preset><Stream type=\"Audio\"><Bitrate>64000</Bitrate></Stream></Preset>"),
        between("<Preset><stream type=\"video\"><Height>480</Height></stream></Preset>"),
        between("<Preset><Container><MediaFromat>mp4</MediaFromat></Container></Preset>"),
        between("<Preset Name=\"renamed\" category=\"Audio\"/>"),
        between("<Preset><Stream type=\"audio\"><Bitrate>128<!--k-->000</Bitrate></Stream></Preset>"),
        between("<Preset name=\"Caf&eacute; A &amp B & C\" extension=\".flv\" category=\"web\"/>"),
        between("<Preset><Stream type=\"audio\"><Bitrate>128000\xC2\xA0</Bitrate></Stream></Preset>"),
        between("stray text<Preset name=\"after\"/>"),
        "<PresetCollection categories=\"Web, Audio\"><Preset name=\"a\" category=\"Web\"/></PresetCollection>",
    };
    return documents;
}

// The place of a value: its preset (-1 the header), dictionary and key.
struct Place {
    int preset;
    HostPlace where;
    std::string key;
    // All three parts have to match: a Bitrate in the audio dictionary and one in the video
    // dictionary of the same preset are different places.
    bool operator==(const Place& other) const {
        return preset == other.preset && where == other.where && key == other.key;
    }
};

// Gives the places of the values that overlap or touch the range. Both comparisons include the
// ends, so an empty range, such as a removal leaves behind, still finds the value it sits in or
// beside. It also means that a value starting exactly where the range ends is counted: range [10,
// 14) takes in a span [14, 20).
std::vector<Place> placesAt(const Inspection& inspection, TextRange range) {
    std::vector<Place> places;
    for (const ValueSpan& span : inspection.values) {
        if (span.range.begin <= range.end && range.begin <= span.range.end) {
            places.push_back({span.presetIndex, span.place, span.key});
        }
    }
    return places;
}

// Tells whether an item belongs to the fix and so may differ. hostItems asks this before it writes
// an item down.
bool isOwn(const std::vector<Place>& own, int preset, HostPlace where, const std::string& key) {
    for (const Place& place : own) {
        if (place == Place{preset, where, key}) return true;
    }
    return false;
}

// Counts only spans marked as written. The test asks it about places from the fixed document, so
// the answer holds only while preset indexes mean the same in both inspections.
bool hadItem(const Inspection& inspection, const Place& place) {
    for (const ValueSpan& span : inspection.values) {
        if (span.written && place == Place{span.presetIndex, span.place, span.key}) return true;
    }
    return false;
}

// What the host gets, one line per item, less the items of `own`.
std::vector<std::string> hostItems(const Inspection& inspection, const std::vector<Place>& own, int removedPreset) {
    // Flattens header, presets and dictionaries into labelled lines, so that two inspections
    // compare as plain lists and a failure prints the item that differs. Items of `own` are left
    // out on both sides, which is how the fixed value itself may change.
    std::vector<std::string> items;
    const HeaderView& header = inspection.header;
    const auto record = [&](int preset, const char* key, const std::string& value) {
        if (!isOwn(own, preset, HostPlace::record, key)) items.push_back(std::to_string(preset) + " " + key + "=" + value);
    };
    record(-1, "version", header.version);
    record(-1, "categories", header.categories);
    record(-1, "defaultCategory", header.defaultCategory);
    record(-1, "defaultPreset", std::to_string(header.defaultPreset));
    // Numbers the presets that are kept, while isOwn below still gets the real index. With preset
    // 1 of three removed, presets 0 and 2 are labelled 0 and 1, just as the fixed document labels
    // them; otherwise the later ones would all seem changed.
    int shown = 0;
    for (int index = 0; index < static_cast<int>(inspection.hostPresets.size()); ++index) {
        if (index == removedPreset) continue;
        const PresetView& preset = inspection.hostPresets[static_cast<std::size_t>(index)];
        const std::string at = "preset " + std::to_string(shown++) + " ";
        const auto field = [&](const char* key, const std::string& value) {
            if (!isOwn(own, index, HostPlace::record, key)) items.push_back(at + key + "=" + value);
        };
        field("name", preset.name);
        field("category", preset.category);
        field("id", preset.id);
        field("extension", preset.extension);
        field("desc", preset.description);
        field("rank", std::to_string(preset.rank));
        // The key "streams" is a label of this test for the flags; the test puts it into `own` by
        // hand for the fixes that may change them.
        if (!isOwn(own, index, HostPlace::record, "streams")) {
            items.push_back(at + "streams=" + std::to_string(preset.streamFlags));
        }
        const std::pair<HostPlace, const std::vector<Parameter>*> dictionaries[] = {
            {HostPlace::container, &preset.container}, {HostPlace::audio, &preset.audio}, {HostPlace::video, &preset.video}};
        for (const auto& [where, parameters] : dictionaries) {
            for (const Parameter& parameter : *parameters) {
                if (!isOwn(own, index, where, parameter.key)) {
                    // The number of the dictionary goes in front of the key, so that a Bitrate
                    // moving from the audio to the video dictionary counts as a difference.
                    items.push_back(at + std::to_string(static_cast<int>(where)) + parameter.key + "=" + parameter.bytes);
                }
            }
        }
    }
    return items;
}

// The text a message says to write: `(write "X")`; empty when it names none.
std::string writtenInMessage(const std::string& message) {
    // The last such phrase in the message counts, hence rfind. For a message ending in (write
    // "16") the opening is 8 characters long, the text starts at `at` + 8 and runs up to the next
    // quote followed by a bracket, which gives 16. A phrase that is not closed gives an empty
    // string, the same as none.
    const std::string open = "(write \"";
    const std::size_t at = message.rfind(open);
    if (at == std::string::npos) return {};
    const std::size_t end = message.find("\")", at + open.size());
    return end == std::string::npos ? std::string() : message.substr(at + open.size(), end - at - open.size());
}

// Finds the preset whose range holds the whole given range. A range outside the presets gives -1,
// which is also the index Place uses for the header.
int presetAt(const Inspection& inspection, TextRange range) {
    for (const PresetOutline& preset : inspection.presets) {
        if (preset.range.begin <= range.begin && range.end <= preset.range.end) return preset.index;
    }
    return -1;
}

// Takes each certain fix of a document alone, applies it to the original text, inspects the result
// and compares the two inspections. Fixes are not combined, so a failure points at the one that
// caused it.
TEST(FixProperties, ACertainFixChangesOnlyItsOwnValueIntoTheOneItsMessageNames) {
    // Counted so that the test cannot pass by finding nothing to check.
    std::size_t certainFixes = 0;
    for (const std::string& document : cases()) {
        const Inspection before = inspectDocument(document);
        // A document that did not load would give the host comparison nothing to hold on to.
        ASSERT_TRUE(before.loaded()) << document;
        for (const Finding& finding : before.findings) {
            // Findings without a fix and fixes that are only guesses make no such promise and are
            // passed over.
            if (!finding.fix || !finding.fix->certain()) continue;
            ++certainFixes;
            const Fix& fix = *finding.fix;
            const std::string fixedText = applyEdits(before.text, {{fix.range, fix.replacement}});
            const Inspection after = inspectDocument(fixedText);
            const std::string what = std::string(checkName(finding.check)) + " \"" + fix.title + "\" in " + document;
            ASSERT_TRUE(after.loaded()) << what;
            // With a single edit, nothing before it moves, so the replacement starts at the old
            // offset: "0x10" at [100, 104) becomes "16" at [100, 102).
            const TextRange fixedRange{fix.range.begin, fix.range.begin + fix.replacement.size()};
            // The places touched before and after are both needed, since a fix can give a value a
            // place it did not have, as when a renamed element begins to be read.
            std::vector<Place> own = placesAt(before, fix.range);
            for (const Place& place : placesAt(after, fixedRange)) own.push_back(place);
            // Only the fix for an empty preset takes a preset away, and then the lists can match
            // only if the old one skips it too.
            const int removed = finding.check == CheckId::emptyPreset ? presetAt(before, finding.range) : -1;
            // A Stream's type, and a Stream renamed, are about the preset's stream flags
            // and the parameters they make the host get, where it had none.
            if (finding.check == CheckId::streamType || fix.title == "rename to <Stream>") {
                own.push_back({presetAt(before, finding.range), HostPlace::record, "streams"});
                // Adds only what the old document did not have. A parameter that was already there
                // and changed its value stays in the comparison and fails it.
                for (const ValueSpan& span : after.values) {
                    const Place place{span.presetIndex, span.place, span.key};
                    if (span.written && !hadItem(before, place)) own.push_back(place);
                }
            }
            // The after side skips no preset, as the removed one is already gone from it.
            EXPECT_EQ(hostItems(before, own, removed), hostItems(after, own, -1)) << what;
            const std::string meant = writtenInMessage(finding.message);
            if (!meant.empty() && meant != fix.replacement) {
                // A removal: the message names what is left ("remove the dot": write "flv").
                const std::vector<Place> left = placesAt(after, fixedRange);
                bool named = false;
                for (const ValueSpan& span : after.values) {
                    if (span.range.begin <= fixedRange.end && fixedRange.begin <= span.range.end) {
                        // The whole span has to equal the value named; containing it is not
                        // enough.
                        named = named || after.text.compare(span.range.begin, span.range.end - span.range.begin, meant) == 0;
                    }
                }
                EXPECT_TRUE(named) << what << ": the message says to write \"" << meant << "\"";
            }
            // The same check may still report other places, whose fixes were not applied here.
            // Only a finding that overlaps or touches the replaced text shows that the fix did not
            // settle its own problem.
            for (const Finding& left : after.findings) {
                const bool there = left.range.begin <= fixedRange.end && fixedRange.begin <= left.range.end;
                EXPECT_FALSE(there && left.check == finding.check) << what << " leaves: " << left.message;
            }
        }
    }
    EXPECT_GT(certainFixes, 20u);
}

// Runs 7 beginnings, 6 endings and 6 references against each other, 252 names in all. A repair
// that eats a neighbouring space or semicolon, or changes the correct reference beside it, gives a
// wrong name in some of them.
TEST(FixProperties, AnEntityRepairKeepsTheTextAroundIt) {
    // Before a reference anything; after it, what ends a name.
    const char* before[] = {"", "A", " ", "x y", "\xC3\xA9", ";", "&#38;"};
    // "B" comes only behind a space: directly after "&lt" it would be read as part of the name.
    const char* after[] = {"", " ", " B", "!", ",", "&#38;"};
    // Some are written without their semicolon. Where the space after them belongs to the text,
    // `meant` keeps it.
    const struct {
        const char* written;
        const char* meant;
    } references[] = {{"&eacute;", "\xC3\xA9"}, {"&amp ", "& "}, {"&eacute ", "\xC3\xA9 "}, {"& ", "& "},
                      {"&ndash;", "\xE2\x80\x93"}, {"&lt", "<"}};
    const auto read = [](std::string text) {  // the one character reference of the cases, as the parser reads it
        // Replaces the five characters of the reference until none is left; each turn shortens the
        // text, so the loop ends.
        for (std::size_t at = text.find("&#38;"); at != std::string::npos; at = text.find("&#38;")) text.replace(at, 5, "&");
        return text;
    };
    for (const char* start : before) {
        for (const char* end : after) {
            for (const auto& reference : references) {
                const std::string name = std::string(start) + reference.written + end;
                const std::string document = "<PresetCollection><Preset name=\"" + name + "\"/></PresetCollection>";
                const FixOutcome fixed = fixDocument(document);
                // Guards the element access below and shows that the repaired document loads with
                // its one preset.
                ASSERT_EQ(fixed.after.hostPresets.size(), 1u) << document;
                // Traced for "A", "&lt" and "&#38;": the name is written as A&lt&#38; and the host
                // must get A<&.
                EXPECT_EQ(fixed.after.hostPresets[0].name, read(start) + reference.meant + read(end)) << document;
            }
        }
    }
}

}  // namespace
