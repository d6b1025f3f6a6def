// A file in one encoding that declares another, or none, for every declaration
// the library meets: after --fix the host reads the text the author wrote, and
// the file's bytes are in the encoding its declaration names.
#include <gtest/gtest.h>

#include <string>

#include "varnix_inspection/fix_engine.h"
#include "varnix_text/utf8.h"

using namespace Varnix::Inspection;

namespace {

struct EncodingCase {
    const char* name;
    // The file as stored, byte for byte. A hex escape takes every hex digit after it, so a digit
    // or a letter from a to f directly behind one would need the literal split.
    std::string bytes;
    std::string meant;  // the preset's name, in UTF-8
};

// What the fixed bytes declare, lowered; empty for none.
std::string declaration(const std::string& bytes) {
    // The text searched for is ten characters long with its quote, so the value runs from name +
    // 10 up to the next quote.
    const std::size_t name = bytes.find("encoding=\"");
    // Only bytes that begin with the XML declaration count as declaring something; the same words
    // further in do not.
    if (bytes.compare(0, 5, "<?xml") != 0 || name == std::string::npos) return {};
    std::string declared = bytes.substr(name + 10, bytes.find('"', name + 10) - name - 10);
    for (char& c : declared) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return declared;
}

// Walks whole characters, an ASCII byte directly and the rest through utf8CharacterAt, where a
// length of 0 is taken as bytes that form no character. Empty text passes.
bool isUtf8(const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        // char may be signed: without the cast a byte such as 0xE9 would be negative and pass for
        // ASCII.
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = Varnix::Text::utf8CharacterAt(bytes, at).length;
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// Runs once for each row of the table below. The plain TESTs that share the suite name do not use
// this fixture.
class EncodingFix : public ::testing::TestWithParam<EncodingCase> {};

// Each row is fixed once and then judged four ways: the name the host reads, no encoding finding
// left, bytes that agree with the declaration, and a second run that changes nothing.
TEST_P(EncodingFix, TheHostReadsWhatWasWrittenAndTheBytesAreInTheDeclaredEncoding) {
    const EncodingCase& c = GetParam();
    const FixOutcome fixed = fixDocument(c.bytes);
    ASSERT_EQ(fixed.after.hostPresets.size(), 1u);
    EXPECT_EQ(fixed.after.hostPresets[0].name, c.meant);
    for (const Finding& finding : fixed.after.findings) {
        EXPECT_TRUE(finding.check != CheckId::notUtf8 && finding.check != CheckId::utf8DeclaredLatin1) << finding.message;
    }
    // A file the fixer leaves alone may keep another declaration, such as windows-1251 or KOI8-R.
    // Once the bytes change, the result must declare UTF-8, ISO-8859-1 or nothing.
    if (fixed.changed()) {
        const std::string declared = declaration(fixed.bytes);
        // XML without a declaration is read as UTF-8, so both cases ask for the same bytes.
        // ISO-8859-1 gets no such test, as it gives a character to every byte value.
        if (declared.empty() || declared == "utf-8") {
            EXPECT_TRUE(isUtf8(fixed.bytes)) << "declared " << declared;
        }
        EXPECT_TRUE(declared.empty() || declared == "utf-8" || declared == "iso-8859-1") << declared;
    }
    // Fixing has to be idempotent, or running it again on a fixed file would keep altering it.
    EXPECT_EQ(fixDocument(fixed.bytes).bytes, fixed.bytes) << "a second --fix changes the fixed file again";
}

INSTANTIATE_TEST_SUITE_P(
    Table, EncodingFix,
    ::testing::Values(
        EncodingCase{"no declaration, UTF-8", "<PresetCollection><Preset name=\"Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC\"/></PresetCollection>", "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"},
        EncodingCase{"no declaration, Windows-1252", "<PresetCollection><Preset name=\"Caf\xE9 \x93na\xEFve\x94 \x80\"/></PresetCollection>", "Caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D \xE2\x82\xAC"},
        EncodingCase{"UTF-8 declared, Latin-1", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PresetCollection><Preset name=\"Caf\xE9 na\xEFve\"/></PresetCollection>", "Caf\xC3\xA9 na\xC3\xAFve"},
        EncodingCase{"UTF-8 declared, Windows-1252", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PresetCollection><Preset name=\"Caf\xE9 \x93na\xEFve\x94 \x80\"/></PresetCollection>", "Caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D \xE2\x82\xAC"},
        EncodingCase{"ISO-8859-1 declared, UTF-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC\"/></PresetCollection>", "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"},
        EncodingCase{"latin1 declared, UTF-8", "<?xml version=\"1.0\" encoding=\"latin1\"?><PresetCollection><Preset name=\"Caf\xC3\xA9 na\xC3\xAFve\"/></PresetCollection>", "Caf\xC3\xA9 na\xC3\xAFve"},
        EncodingCase{"ISO-8859-1 declared, Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"Caf\xE9 na\xEFve\"/></PresetCollection>", "Caf\xC3\xA9 na\xC3\xAFve"},
        EncodingCase{"ISO-8859-1 declared, Latin-1 and UTF-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"\xE9 \xE2\x80\x93 \xC3\xA9\"/></PresetCollection>", "\xC3\xA9 \xE2\x80\x93 \xC3\xA9"},
        EncodingCase{"ISO-8859-1 declared, an HTML entity it has no byte for", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"Caf\xE9 &euro;\"/></PresetCollection>", "Caf\xC3\xA9 \xE2\x82\xAC"},
        EncodingCase{"windows-1252 declared and written", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><PresetCollection><Preset name=\"Caf\xE9 \x93na\xEFve\x94 \x80\"/></PresetCollection>", "Caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D \xE2\x82\xAC"},
        EncodingCase{"ISO-8859-15 declared and written", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><PresetCollection><Preset name=\"Caf\xE9 \xA4\"/></PresetCollection>", "Caf\xC3\xA9 \xE2\x82\xAC"},
        EncodingCase{"windows-1250 declared and written", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><PresetCollection><Preset name=\"\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\"/></PresetCollection>", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"},
        EncodingCase{"windows-1251 declared and written", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><PresetCollection><Preset name=\"\xCF\xF0\xE8\xE2\xE5\xF2\"/></PresetCollection>", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        EncodingCase{"KOI8-R declared and written", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?><PresetCollection><Preset name=\"\xF0\xD2\xC9\xD7\xC5\xD4\"/></PresetCollection>", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        EncodingCase{"ISO-8859-2 declared and written", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><PresetCollection><Preset name=\"\xAElu\xBBou\xE8k\xFD k\xF9\xF2\"/></PresetCollection>", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88"},
        EncodingCase{"windows-1252 declared, UTF-8", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><PresetCollection><Preset name=\"Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC\"/></PresetCollection>", "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC"}),
    [](const ::testing::TestParamInfo<EncodingCase>& param) {
        std::string name;
        // A gtest parameter name may hold only letters, digits and underscores, so other
        // characters become '_': "no declaration, UTF-8" gives no_declaration__UTF_8. Two rows
        // must still differ after that, as gtest refuses duplicate names.
        for (const char c : std::string(param.param.name)) name += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
        return name;
    });

TEST(EncodingFix, ACharacterTheDeclaredEncodingCannotHoldIsWrittenAsAReference) {
    // An editor's buffer is Unicode text whatever its declaration: "€" typed
    // into one that declares ISO-8859-1 can be saved in neither encoding as meant.
    InspectOptions buffer;
    buffer.unicodeText = true;
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><PresetCollection><Preset name=\"5 \xE2\x82\xAC caf\xC3\xA9\"/>"
        "</PresetCollection>";
    const Inspection inspection = inspectDocument(text, buffer);
    // One finding, though the name holds two characters beyond ASCII: ISO-8859-1 has the accented
    // e, but not the euro sign.
    ASSERT_EQ(inspection.findings.size(), 1u);
    const Finding& finding = inspection.findings[0];
    EXPECT_EQ(finding.check, CheckId::utf8DeclaredLatin1);
    // The fix is tested for presence before certain() is asked, and the lines below read through
    // it.
    ASSERT_TRUE(finding.fix && finding.fix->certain());
    EXPECT_EQ(text.substr(finding.fix->range.begin, finding.fix->range.end - finding.fix->range.begin), "\xE2\x82\xAC");
    // The euro sign is U+20AC, which is 8364 in decimal. The reference is pure ASCII, so it means
    // the same in either encoding.
    EXPECT_EQ(finding.fix->replacement, "&#8364;");
}

// The byte 0x83 cannot begin a UTF-8 character, so the finding is notUtf8, and its message gives
// the declared encoding as the reason.
TEST(EncodingFix, ADeclarationTheLibraryCannotWriteIsNamedAndLeftAlone) {
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><PresetCollection><Preset name=\"\x83\x65\"/></PresetCollection>";
    const Inspection inspection = inspectDocument(document);
    ASSERT_EQ(inspection.findings.size(), 1u);
    EXPECT_EQ(inspection.findings[0].check, CheckId::notUtf8);
    EXPECT_NE(inspection.findings[0].message.find("declares \"Shift_JIS\", which the library does not read"),
              std::string::npos)
        << inspection.findings[0].message;
    // The finding leads to no change: the bytes must come back identical.
    EXPECT_EQ(fixDocument(document).bytes, document);
}

}  // namespace
