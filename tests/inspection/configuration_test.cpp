// The team's settings as the command line and the language server both take
// them: what a configuration file may say, and what it does to the findings.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "varnix_inspection/configuration.h"

using Varnix::Inspection::Configuration;
using Varnix::Inspection::parseConfiguration;
using Varnix::Inspection::Severity;

namespace {

using namespace std::string_view_literals;

// The text is a string_view because one row holds a NUL byte. With the sv suffix that literal
// keeps its full length; without it the view would end at the NUL and show just the complete
// object before it.
struct ProblemCase {
    std::string_view text;
    const char* problem;  // a part of the one problem told; empty: none
};

// Lines and columns count from 1. In the NUL row the first object takes columns 1 to 14, so the
// NUL is at column 15; in the row that repeats a key on its second line, two spaces put that key
// at column 3.
TEST(Configuration, EveryMistakeIsToldInTheUsersWords) {
    const ProblemCase cases[] = {
        {R"({"checks": {"substring-name": "off", "duplicate-name": "error"}, "failOn": "note"})", ""},
        {"not json", "line 1, column 2: this is no JSON"},
        {"{\"checks\": {\"substring-name\": \"off\"}\n \"failOn\": \"note\"}", "line 2, column "},
        {R"({"checks": {"substring-name": "off")", "the file ends before its JSON does"},
        {"[1]", "no JSON object"},
        {R"({"checks": ["substring-name"]})", "\"checks\" must be an object"},
        {R"({"checks": {"substring": "off"}})", "\"substring\" is no check (varnix-inspect --help lists them)"},
        {R"({"checks": {"substring-nmae": "off"}})", "(did you mean \"substring-name\"?)"},
        {"{\"checks\": {\"substring-name\": \"off\",\n  \"substring-name\": \"error\"}}",
         "line 2, column 3: the key \"substring-name\" is written twice"},
        {R"({"failOn": "note", "failOn": "error"})", "the key \"failOn\" is written twice"},
        {"{\"checks\": {}}\0{\"checks\": 1}"sv, "line 1, column 15: a NUL byte"},
        {R"({"root": "yes"})", "\"root\" is \"yes\": write true or false"},
        {R"({"checks": {"substring-name": "fatal"}})", "write \"error\", \"warning\", \"note\" or \"off\""},
        {R"({"failOn": 1})", "\"failOn\" is 1"},
        {R"({"severity": {}})", "\"severity\" is no setting"},
    };
    for (const ProblemCase& each : cases) {
        const Configuration configuration = parseConfiguration(each.text, "team.json");
        if (*each.problem == '\0') {
            EXPECT_TRUE(configuration.usable()) << each.text;
            continue;
        }
        // Exactly one problem, so one mistake must not set off others. ASSERT also guards the
        // index below, and it ends the test at the first row that breaks the rule.
        ASSERT_EQ(configuration.problems.size(), 1u) << each.text;
        EXPECT_NE(configuration.problems[0].find(each.problem), std::string::npos) << configuration.problems[0];
    }
}

// Nesting deep enough to exhaust a recursive reader's stack is refused before
// anything reads it, in any setting.
TEST(Configuration, DeepNestingIsAProblemNotACrash) {
    for (const std::string setting : {"\"failOn\"", "\"checks\"", "\"root\""}) {
        // The brackets are balanced, so the text cannot be refused for an early end instead of its
        // depth.
        const std::string text = "{" + setting + ": " + std::string(200000, '[') + std::string(200000, ']') + "}";
        const Configuration configuration = parseConfiguration(text, "team.json");
        ASSERT_EQ(configuration.problems.size(), 1u) << setting;
        EXPECT_NE(configuration.problems[0].find("nested more than"), std::string::npos) << configuration.problems[0];
    }
}

// "off" removes a finding, and a severity replaces the built-in one: duplicate-name is a warning
// by default and ends as an error here.
TEST(Configuration, ChecksOffAndSeverities) {
    Varnix::Inspection::Inspection inspection = Varnix::Inspection::inspectDocument(
        "<PresetCollection><Preset name=\"a\" extension=\".flv\"/><Preset name=\"a\"/></PresetCollection>");
    // The baseline: without it, the single finding left below could not be put down to the
    // configuration.
    ASSERT_EQ(inspection.findings.size(), 2u);
    const Configuration configuration =
        parseConfiguration(R"({"checks": {"extension-dot": "off", "duplicate-name": "error"}})", "team.json");
    // Works in place on a finished inspection; the document is not inspected again.
    Varnix::Inspection::applyConfiguration(configuration, inspection);
    ASSERT_EQ(inspection.findings.size(), 1u);
    // checkName is found through the namespace of its argument, and STREQ compares the characters
    // rather than the pointers.
    EXPECT_STREQ(checkName(inspection.findings[0].check), "duplicate-name");
    EXPECT_EQ(inspection.findings[0].severity, Severity::error);
}

// A suppression covers the next element with what it holds, but takes away the named check alone:
// hex-number on the same Preset and ignored-container inside it both stay.
TEST(Suppression, OnlyTheNamedChecksOfTheNextElement) {
    const Varnix::Inspection::Inspection inspection = Varnix::Inspection::inspectDocument(
        "<PresetCollection>\n<!-- varnix-inspect-ignore ignored-attribute -->\n"
        "<Preset colour=\"red\" rank=\"0x1\"><Container size=\"1\"/></Preset>\n"
        "<Preset colour=\"blue\"/></PresetCollection>");
    std::string found;
    for (const auto& finding : inspection.findings) found += std::string(checkName(finding.check)) + "@" + std::to_string(finding.range.begin) + " ";
    // colour="red" and the Container's size="1" are silenced; colour="blue" is on the element after.
    ASSERT_EQ(inspection.findings.size(), 3u) << found;
    EXPECT_STREQ(checkName(inspection.findings[0].check), "hex-number");
    EXPECT_STREQ(checkName(inspection.findings[1].check), "ignored-container");
    EXPECT_STREQ(checkName(inspection.findings[2].check), "ignored-attribute");
}

// What stands between the comment and the element, and where the comment's words
// stand: only a comment silences, and only the element after it.
TEST(Suppression, ReadsTheMarkupBetweenTheCommentAndTheElement) {
    // The names left are written with a space after each one, the last included, because the loop
    // below appends them that way; an empty string means that nothing was found.
    const struct {
        const char* name;
        const char* beforePreset;
        const char* left;  // the checks still found, by name
    } cases[] = {
        {"a comment", "<!-- varnix-inspect-ignore ignored-attribute -->\n<!-- another -->\n", ""},
        {"a CDATA section, itself a preset",
         "<!-- varnix-inspect-ignore ignored-attribute --><![CDATA[ <x> ]]>\n", "empty-preset "},
        {"the words inside a CDATA section", "<![CDATA[<!-- varnix-inspect-ignore ignored-attribute -->]]>\n",
         "empty-preset ignored-attribute "},
        {"a processing instruction, itself a preset",
         "<!-- varnix-inspect-ignore ignored-attribute --><?mark <x> ?>\n", "empty-preset "},
    };
    for (const auto& c : cases) {
        // The same Preset follows the markup in each row, so ignored-attribute is absent from the
        // result just where the comment reached it. A CDATA section or an instruction in between
        // is reported as empty-preset and yet does not use up the suppression.
        const Varnix::Inspection::Inspection inspection = Varnix::Inspection::inspectDocument(
            std::string("<PresetCollection>") + c.beforePreset + "<Preset colour=\"red\"/></PresetCollection>");
        std::string left;
        for (const auto& finding : inspection.findings) left += std::string(checkName(finding.check)) + " ";
        EXPECT_EQ(left, c.left) << c.name;
    }
}

// What a suppression comment names, and what it covers: the findings left, as
// check@offset, in document order.
TEST(Suppression, NamesAreCheckedAndTheDocumentElementIsCoveredAlone) {
    // The offsets tell which of two like findings is left. In the second row the comment and its
    // line break take 45 bytes, the start tag 57, and the preset's category value begins 18 bytes
    // further on, at 120: that finding stays, while the one on defaultCategory is silenced. In the
    // first row 45 is where the misspelt name begins, and 94 is the second preset's name.
    struct Case {
        const char* what;
        const char* document;
        const char* left;
    };
    const Case cases[] = {
        {"a misspelt name silences nothing and is told",
         "<PresetCollection><!-- varnix-inspect-ignore duplicate-nme --><Preset name=\"a\"/><Preset name=\"a\"/>"
         "</PresetCollection>",
         "unknown-suppression@45 duplicate-name@94 "},
        {"before the document element: its start tag, not its presets",
         "<!-- varnix-inspect-ignore category-case -->\n<PresetCollection categories=\"Web\" defaultCategory=\"web\">"
         "<Preset category=\"web\"/></PresetCollection>",
         "category-case@120 "},
    };
    for (const Case& c : cases) {
        const Varnix::Inspection::Inspection inspection = Varnix::Inspection::inspectDocument(c.document);
        std::string left;
        for (const auto& finding : inspection.findings) {
            left += std::string(Varnix::Inspection::checkName(finding.check)) + "@" + std::to_string(finding.range.begin) + " ";
        }
        EXPECT_EQ(left, c.left) << c.what;
    }
}

}  // namespace
