/*
 * Checks that malformed UTF-8 is replaced, that the validity test agrees with the replacement, and
 * that single characters decode to their code points. Each row of the table feeds one input to
 * both functions.
 */
#include "varnix_text/utf8.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::string strict;  // after strictUtf8
};

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

class StrictUtf8 : public ::testing::TestWithParam<Utf8Case> {};

// An input counts as valid exactly when the replacement leaves it unchanged, and replaced text
// must itself be valid, so a second pass finds nothing to do.
TEST_P(StrictUtf8, ReplacesEachMaximalIllFormedSubpart) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(Varnix::Text::strictUtf8(c.bytes), c.strict);
    EXPECT_EQ(Varnix::Text::isStrictUtf8(c.bytes), c.bytes == c.strict);
    EXPECT_TRUE(Varnix::Text::isStrictUtf8(Varnix::Text::strictUtf8(c.bytes)));
}

// The number of replacements depends on how far a sequence could still become valid. E2 82 is a
// good beginning cut short and gives one; in E0 80 AF the 80 may not follow E0, so each of the
// three bytes gives its own.
INSTANTIATE_TEST_SUITE_P(
    Table, StrictUtf8,
    ::testing::Values(
        Utf8Case{"ascii", "abc", "abc"},
        Utf8Case{"nul_kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        Utf8Case{"two_three_four", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        Utf8Case{"last_scalar", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        Utf8Case{"overlong_two", "\xC0\x80", R + R},
        Utf8Case{"overlong_slash", "\xC1\xAF", R + R},
        Utf8Case{"overlong_three", "\xE0\x80\xAF", R + R + R},
        Utf8Case{"overlong_four", "\xF0\x80\x80\xAF", R + R + R + R},
        Utf8Case{"high_surrogate", "\xED\xA0\x80", R + R + R},
        Utf8Case{"low_surrogate", "\xED\xBF\xBF", R + R + R},
        Utf8Case{"above_10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        Utf8Case{"lead_F5", "\xF5\x80\x80\x80", R + R + R + R},
        Utf8Case{"cut_three", "\xE2\x82x", R + "x"},
        Utf8Case{"cut_at_end", "ab\xF0\x9F\x98", "ab" + R},
        Utf8Case{"lone_continuation", "\x80z", R + "z"},
        Utf8Case{"ff", "\xFF", R}),
    [](const ::testing::TestParamInfo<Utf8Case>& param) { return std::string(param.param.name); });

TEST(Utf8CharacterAt, DecodesTheCodePoint) {
    EXPECT_EQ(Varnix::Text::utf8CharacterAt("\xC2\x9B", 0).code, 0x9Bu);
    EXPECT_EQ(Varnix::Text::utf8CharacterAt("\xE2\x80\xAE", 0).code, 0x202Eu);
    EXPECT_EQ(Varnix::Text::utf8CharacterAt("\xF0\x9F\x98\x80", 0).code, 0x1F600u);
    // A length of 0 marks bytes that form no character, here a surrogate.
    EXPECT_EQ(Varnix::Text::utf8CharacterAt("\xED\xA0\x80", 0).length, 0u);
}

}  // namespace
