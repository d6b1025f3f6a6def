/*
 * Feeds jsonText strings with control characters, invisible Unicode marks or ill-formed UTF-8 and
 * checks the exact text that comes back. Each table row runs as a test of its own, and a separate
 * test puts the bad byte in a key instead of a value.
 */
#include "varnix_output/json_text.h"

#include <gtest/gtest.h>

#include "varnix_text/utf8.h"

namespace {

struct JsonCase {
    const char* name;
    std::string value;
    std::string dumped;  // jsonText of {"v": value}
};

class JsonText : public ::testing::TestWithParam<JsonCase> {};

// The output must also parse again: with exceptions off, parse reports bad JSON as a discarded
// value.
TEST_P(JsonText, IsStrictUtf8AndSafeInATerminal) {
    const JsonCase& c = GetParam();
    std::string text;
    ASSERT_NO_THROW(text = Varnix::Output::jsonText(nlohmann::json{{"v", c.value}}));
    EXPECT_EQ(text, c.dumped);
    EXPECT_TRUE(Varnix::Text::isStrictUtf8(text));
    EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded());
}

// Ill-formed bytes are replaced by U+FFFD one by one here: C0 AF gives two, ED A0 80 three, F4 90
// 80 80 four. The controls row passes length 5 so that its final NUL belongs to the value.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonText,
    ::testing::Values(
        JsonCase{"plain", "mp4", R"({"v":"mp4"})"},
        JsonCase{"controls", std::string("\x1b[2J\0", 5), R"({"v":"\u001b[2J\u0000"})"},
        JsonCase{"del_c1_bidi", "\x7f\xC2\x9B\xE2\x80\xAE", R"({"v":"\u007f\u009b\u202e"})"},
        JsonCase{"line_separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", R"({"v":"a\u2028b\u2029"})"},
        JsonCase{"kept_unicode", "caf\xC3\xA9", "{\"v\":\"caf\xC3\xA9\"}"},
        JsonCase{"overlong", "\xC0\xAF", "{\"v\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
        JsonCase{"surrogate", "\xED\xA0\x80", "{\"v\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
        JsonCase{"above_10FFFF", "\xF4\x90\x80\x80",
                 "{\"v\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"}"},
        JsonCase{"cut", "ab\xC3", "{\"v\":\"ab\xEF\xBF\xBD\"}"}),
    [](const ::testing::TestParamInfo<JsonCase>& param) { return std::string(param.param.name); });

TEST(JsonText, IllFormedKeysToo) {
    const std::string text = Varnix::Output::jsonText(nlohmann::json{{"\xFF", 1}});
    EXPECT_TRUE(Varnix::Text::isStrictUtf8(text));
    EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded());
}

}  // namespace
