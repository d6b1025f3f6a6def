// Lines and columns of byte offsets, with every kind of line end XML knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "random_text.h"
#include "varnix_inspection/line_index.h"

using Varnix::Inspection::LineColumn;
using Varnix::Inspection::LineEdit;
using Varnix::Inspection::LineIndex;

namespace {

// All three results count from 1, `column` in bytes and `character` in UTF-8 characters. In the
// text with two accented letters, offset 5 is its end: 5 bytes and 3 characters lie before it,
// giving column 6 and character 4. Offset 99 in a text of one byte counts as its end, column 2.
struct Case {
    const char* text;
    std::size_t offset;
    uint32_t line, column, character;
};

TEST(LineIndex, LinesColumnsAndCharacters) {
    const Case cases[] = {
        {"ab\ncd", 4, 2, 2, 2},         {"ab\r\ncd", 5, 2, 2, 2},  {"ab\rcd", 4, 2, 2, 2},
        {"ab\r\n\r\ncd", 6, 3, 1, 1},   {"\xC3\xA9t\xC3\xA9", 5, 1, 6, 4}, {"x", 99, 1, 2, 2},
    };
    for (const Case& each : cases) {
        const LineIndex index(each.text);
        const LineColumn at = index.position(each.text, each.offset);
        EXPECT_EQ(at.line, each.line) << each.text;
        EXPECT_EQ(at.column, each.column) << each.text;
        EXPECT_EQ(at.character, each.character) << each.text;
    }
}

TEST(LineIndex, CharacterColumnsOnALongLineAcrossBlocks) {
    std::string text = "<P a=\"";
    for (int i = 0; i < 100; ++i) text += "\xC3\xA9";  // 100 two-byte characters
    text += "\"/>";
    const LineIndex index(text);
    // The offset is that of the closing quote. Before it stand 6 bytes of tag and 100 characters
    // of two bytes each, so it is character 6 + 100 + 1 = 107 and byte column 6 + 200 + 1 = 207.
    EXPECT_EQ(index.position(text, text.size() - 3).character, 107u);
    EXPECT_EQ(index.position(text, text.size() - 3).column, 207u);
}

TEST(LineIndex, LineTextsWithoutTheirEnds) {
    const std::string text = "one\r\ntwo\rthree\nfour";
    const LineIndex index(text);
    ASSERT_EQ(index.lineCount(), 4u);
    EXPECT_EQ(index.lineText(text, 1), "one");
    EXPECT_EQ(index.lineText(text, 2), "two");
    EXPECT_EQ(index.lineText(text, 3), "three");
    EXPECT_EQ(index.lineText(text, 4), "four");
    // A line number past the last one gives an empty text.
    EXPECT_EQ(index.lineText(text, 5), "");
}

// Random edits at any byte (inside a CR LF or a character too), alone or many
// at once, touching or not, on texts of every line end with lines shorter and
// longer than the stretches the index counts characters in: the edited index
// is the one a new index of the new text has.
TEST(LineIndex, AnEditedIndexIsTheIndexOfTheNewText) {
    const std::vector<std::string> pieces = {"a", "\xC3\xA9", "\xF0\x9D\x84\x9E", "\n", "\r\n", "\r", "\r\r\n",
                                             std::string(40, 'w'), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"};
    VarnixTests::RandomText random(pieces, 36);
    for (int round = 0; round < 4000; ++round) {
        const std::string before = random.text(40);
        // Edits in the order of the text, each from a place at or after the last one's end.
        std::vector<LineEdit> edits;
        std::string after;
        std::size_t copied = 0;
        for (std::size_t count = 1 + random.below(4); count > 0 && copied <= before.size(); --count) {
            const std::size_t begin = copied + random.below(before.size() - copied + 1);
            const std::size_t removed = random.below(3) == 0 ? 0 : random.below(std::min<std::size_t>(before.size() - begin, 90) + 1);
            const std::string written = random.text(3).substr(0, random.below(2) == 0 ? 1 : std::string::npos);
            after.append(before, copied, begin - copied).append(written);
            edits.push_back({begin, removed, written.size()});
            copied = begin + removed;
        }
        after.append(before, copied, std::string::npos);
        ASSERT_TRUE(LineIndex(before).edited(after, edits) == LineIndex(after)) << "round " << round;
    }
}

}  // namespace
