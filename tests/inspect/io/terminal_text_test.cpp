/*
 * Checks how untrusted bytes are made fit for a terminal, in four forms: running text, a quoted
 * value, a shortened line and a whole line. A table pairs each input with its running and quoted
 * forms, and single tests cover shortening and line ends. Well-formed characters that need
 * escaping appear by code point, malformed bytes one by one.
 */
#include "varnix_text/terminal_text.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
    std::string line;    // terminalText
    std::string quoted;  // quotedValue
};

class TerminalEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TerminalEscapes, NothingATerminalActsOnStaysRaw) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(Varnix::Text::terminalText(c.bytes), c.line);
    EXPECT_EQ(Varnix::Text::quotedValue(c.bytes), c.quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalEscapes,
    ::testing::Values(
        EscapeCase{"plain", "Phone & tablet", "Phone & tablet", "\"Phone & tablet\""},
        EscapeCase{"title_and_clear", "\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J",
                   "\"\\x1b]0;owned\\x07\\x1b[2J\""},
        EscapeCase{"tab_newline_cr", "a\tb\nc\rd", "a\tb\nc\\x0dd", "\"a\\tb\\nc\\rd\""},
        EscapeCase{"nul_and_del", std::string("a\0b\x7f", 4), "a\\x00b\\x7f", "\"a\\x00b\\x7f\""},
        EscapeCase{"c1_csi", "x\xC2\x9B" "2J", "x\\u009b2J", "\"x\\u009b2J\""},
        EscapeCase{"c1_range_ends", "\xC2\x80\xC2\x9F\xC2\xA0", "\\u0080\\u009f\xC2\xA0", "\"\\u0080\\u009f\\u00a0\""},
        EscapeCase{"invisible_spaces_quoted", "64000\xC2\xA0 \xE2\x80\x8B\xEF\xBB\xBF", "64000\xC2\xA0 \xE2\x80\x8B\xEF\xBB\xBF",
                   "\"64000\\u00a0 \\u200b\\ufeff\""},
        EscapeCase{"bidi_override", "abc\xE2\x80\xAE" "def", "abc\\u202edef", "\"abc\\u202edef\""},
        EscapeCase{"line_separator", "abc\xE2\x80\xA8" "def", "abc\\u2028def", "\"abc\\u2028def\""},
        EscapeCase{"bidi_isolate", "\xE2\x81\xA6", "\\u2066", "\"\\u2066\""},
        EscapeCase{"kept_unicode", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC",
                   "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAC\""},
        EscapeCase{"cut_character", "ab\xC3", "ab\\xc3", "\"ab\\xc3\""},
        EscapeCase{"overlong_esc", "\xC0\x9B", "\\xc0\\x9b", "\"\\xc0\\x9b\""},
        EscapeCase{"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80", "\"\\xed\\xa0\\x80\""},
        EscapeCase{"quote_backslash", "say \"\\\"", "say \"\\\"", "\"say \\\"\\\\\\\"\""}),
    [](const ::testing::TestParamInfo<EscapeCase>& param) { return std::string(param.param.name); });

TEST(QuotedValue, ShortensAValueOverTheLimitToItsEndsAndLength) {
    const std::string atLimit(Varnix::Text::kLongValueBytes, 'a');
    EXPECT_EQ(Varnix::Text::quotedValue(atLimit), "\"" + atLimit + "\"");
    // At 121 bytes this must exceed the limit. The first 48 and the last 24 bytes stay, so the
    // tail is three 'a' and the 21 'z'.
    const std::string over = std::string(100, 'a') + std::string(21, 'z');
    EXPECT_EQ(Varnix::Text::quotedValue(over),
              "\"" + std::string(48, 'a') + "\" ... \"" + std::string(3, 'a') + std::string(21, 'z') + "\" (121 bytes)");
    EXPECT_EQ(Varnix::Text::shortenedLine(over),
              std::string(48, 'a') + " ... " + std::string(3, 'a') + std::string(21, 'z') + " (121 bytes)");
}

TEST(QuotedValue, ShorteningCutsNoCharacter) {
    // 47 bytes, then a two-byte character across the 48-byte cut; the same at the tail.
    const std::string text = std::string(47, 'a') + "\xC3\xA9" + std::string(59, 'b') + "\xC3\xA9" + std::string(23, 'c');
    EXPECT_EQ(Varnix::Text::quotedValue(text),
              "\"" + std::string(47, 'a') + "\" ... \"" + std::string(23, 'c') + "\" (133 bytes)");
}

TEST(QuotedValue, ShortenedFormIsBoundedWhateverTheBytes) {
    const std::string hostile(1 << 20, '\x1b');
    const std::string shown = Varnix::Text::quotedValue(hostile);
    // Kept are 48 + 24 bytes at four characters each, 288 in all, and the quotes, dots and length
    // bring that to 313.
    EXPECT_LT(shown.size(), 400u);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
}

TEST(ShortenedLine, KeepsOneLine) {
    EXPECT_EQ(Varnix::Text::shortenedLine("a\nb\tc"), "a\\nb\\tc");
}

}  // namespace

namespace {

TEST(OneLineText, EscapesLineEndsAndNeverShortens) {
    // These 205 bytes are more than the 121 that the shortening forms already cut.
    const std::string name = "a\nb\t\x1b" + std::string(200, 'c');
    EXPECT_EQ(Varnix::Text::oneLineText(name), "a\\nb\\t\\x1b" + std::string(200, 'c'));
}

}  // namespace
