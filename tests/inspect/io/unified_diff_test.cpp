/*
 * Checks a diff by applying it: a small patch routine rebuilds the second text from the first and
 * the diff, and the tests compare the result with the text that went into the diff. The differ is
 * thus free to choose any correct script; its exact output is pinned just for a one-line change
 * and for equal texts. Two generators supply long inputs whose changes come at a regular step.
 */
#include "unified_diff.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// `before` with the diff's hunks applied, as patch applies them; every removed
// and context line checked against `before`.
std::string patched(const std::string& before, const std::string& diff) {
    // Each line keeps its own '\n', so a last line without one stays distinguishable. An empty
    // text gives no lines, and no stored line is empty, which the call to back() below relies on.
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < before.size();) {
        const std::size_t end = before.find('\n', begin);
        const std::size_t next = end == std::string::npos ? before.size() : end + 1;
        lines.push_back(before.substr(begin, next - begin));
        begin = next;
    }
    std::istringstream in(diff);
    std::string line, out;
    std::size_t copied = 0;
    std::getline(in, line);  // ---
    std::getline(in, line);  // +++
    std::string removed;
    std::string* last = nullptr;  // what ends with the line a "\ No newline" marker cuts
    while (std::getline(in, line)) {
        if (line.rfind("@@ -", 0) == 0) {
            // For "@@ -1,4 +1,4 @@" stoul stops at the comma and gives 1, and the count is 4. In
            // "@@ -3 +3,2 @@" the first comma lies past the space, so it belongs to the new range
            // and the count is 1.
            std::size_t start = std::stoul(line.substr(4));
            const std::size_t comma = line.find(',', 4), space = line.find(' ', 4);
            const std::size_t count = comma < space ? std::stoul(line.substr(comma + 1)) : 1;
            if (count > 0) --start;  // 1-based, but the line before an empty range
            EXPECT_GE(start, copied) << line;
            for (; copied < start; ++copied) out += lines.at(copied);
            last = nullptr;
            continue;
        }
        if (line.rfind("\\ No newline", 0) == 0) {
            EXPECT_NE(last, nullptr);
            // After a '-' line this cuts only the scratch copy, so the output keeps the line end
            // it already has.
            if (last && !last->empty() && last->back() == '\n') last->pop_back();
            continue;
        }
        const char mark = line.at(0);
        std::string text = line.substr(1) + "\n";
        if (mark == '+') {
            out += text;
            last = &out;
            continue;
        }
        EXPECT_LT(copied, lines.size()) << line;
        // EXPECT_LT records the failure but goes on, so this return keeps the index below in
        // range.
        if (copied >= lines.size()) return out;
        std::string original = lines[copied++];
        std::string compared = original.back() == '\n' ? original : original + "\n";
        EXPECT_EQ(compared, text) << "the diff's line " << line << " is not the file's";
        if (mark == ' ') {
            out += text;
            last = &out;
        } else {
            removed = text;
            last = &removed;
        }
    }
    for (; copied < lines.size(); ++copied) out += lines[copied];
    return out;
}

std::string numbered(std::size_t count, const std::string& changedEvery = "", std::size_t step = 0) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += "<Preset id=\"" + std::to_string(index) + "\"/>";
        // A step of 0 means no change and is tested first, so the modulo never divides by zero.
        // Step 17 over 40 lines marks 0, 17 and 34.
        if (step && index % step == 0) text += changedEvery;
        text += "\n";
    }
    return text;
}

std::string repeated(std::size_t count, const std::string& line, const std::string& every = "", std::size_t step = 0) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) text += step && index % step == 0 ? every : line;
    return text;
}

TEST(UnifiedDiff, PatchingTheFirstTextGivesTheSecond) {
    struct Case {
        const char* what;
        std::string before, after;
    };
    const Case cases[] = {
        {"one line changed", "a\nb\nc\n", "a\nB\nc\n"},
        {"a line added at the start", "a\nb\n", "x\na\nb\n"},
        {"the last line removed", "a\nb\nc\n", "a\nb\n"},
        {"no line end at the end", "a\nb", "a\nc"},
        {"a line end added at the end", "a\nb", "a\nb\n"},
        {"everything new", "a\nb\n", "c\nd\ne\n"},
        {"from nothing", "", "a\n"},
        {"to nothing", "a\nb\n", ""},
        {"repeated lines around a change", "x\nx\nx\ny\nx\nx\n", "x\nx\nz\nx\nx\n"},
        {"changes far apart, each a hunk of its own", numbered(40), numbered(40, " rank=\"1\"", 17)},
        {"a unique line moved", "a\nb\nc\nd\n", "d\na\nb\nc\n"},
        {"every line of a long file changed", numbered(5000), numbered(5000, " x", 1)},
        {"many changes among lines that are all alike", repeated(6000, "<Param/>\n"),
         repeated(6000, "<Param/>\n", "<Other/>\n", 2)},
    };
    for (const Case& each : cases) {
        const std::string diff = Varnix::Inspect::unifiedDiff(each.before, each.after, "p.xml");
        EXPECT_EQ(patched(each.before, diff), each.after) << each.what << ":\n" << diff.substr(0, 2000);
    }
    // Equal texts give an empty string, without even the two header lines.
    EXPECT_EQ(Varnix::Inspect::unifiedDiff("a\n", "a\n", "p.xml"), "");
}

// Below 10 only index 0 is a multiple of 100, so the hunk is that line and three of context: four
// on each side.
TEST(UnifiedDiff, OneChangedLineIsOneHunkWithItsContext) {
    const std::string diff = Varnix::Inspect::unifiedDiff(numbered(10), numbered(10, " x", 100), "p.xml");
    EXPECT_EQ(diff,
              "--- a/p.xml\n+++ b/p.xml\n@@ -1,4 +1,4 @@\n-<Preset id=\"0\"/>\n+<Preset id=\"0\"/> x\n"
              " <Preset id=\"1\"/>\n <Preset id=\"2\"/>\n <Preset id=\"3\"/>\n");
}

// 10,000 one-line changes: the shortest script by Myers' algorithm alone keeps
// a trace that grows with their square (gigabytes, a minute); cut at the lines
// that occur once, it is a moment.
TEST(UnifiedDiff, ManyScatteredChangesStayLinear) {
    const std::string before = numbered(60000), after = numbered(60000, " rank=\"16\"", 6);
    const std::string diff = Varnix::Inspect::unifiedDiff(before, after, "p.xml");
    EXPECT_EQ(patched(before, diff), after);
    // An unchanged line needs to appear at most once and a changed one twice, so a factor of four
    // leaves ample room.
    EXPECT_LT(diff.size(), 4 * after.size());
}

}  // namespace
