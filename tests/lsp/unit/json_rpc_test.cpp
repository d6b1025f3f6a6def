#include "protocol/json_rpc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varnix::LanguageServer {
namespace {

std::string textOf(const std::string& escapedText) {
    const IncomingMessage message =
        readMessage(R"({"jsonrpc":"2.0","method":"m","params":{"text":")" + escapedText + R"("}})");
    EXPECT_EQ(message.kind, IncomingMessage::Kind::notification) << escapedText << ": " << message.problem;
    return message.kind == IncomingMessage::Kind::notification ? message.params["text"].get<std::string>() : "";
}

// The diagnostics and the outline write their strings directly: the same text
// as the JSON library writes, whatever the string holds.
TEST(JsonRpc, StringsAreWrittenAsTheJsonLibraryWritesThem) {
    const std::vector<std::string> texts = {
        "", "plain", "quote \" and backslash \\", "/slash", "tab\tline\nend\r", std::string("nul\0byte", 8), "\x1F\x7F",
        "Téléphone 𝄞", "bad \xC3 byte", "\xFF",
    };
    for (const std::string& text : texts) {
        std::string written = "[";
        appendJsonString(written, text);
        EXPECT_EQ(written, "[" + jsonText(Json(text))) << text;
    }
}

// The one escaping rule of the tools' JSON: DEL, the C1 controls and the
// bidirectional overrides are escaped, in messages as in varnix-inspect's output.
TEST(JsonRpc, CharactersATerminalWouldActOnAreEscaped) {
    const struct {
        std::string text, written;
    } cases[] = {
        {"a\x7F", "\"a\\u007f\""},
        {"next line \xC2\x85", "\"next line \\u0085\""},
        {"\xE2\x80\xAEreversed", "\"\\u202ereversed\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
    };
    for (const auto& c : cases) {
        std::string written;
        appendJsonString(written, c.text);
        EXPECT_EQ(written, c.written) << c.text;
        EXPECT_EQ(jsonText(Json(c.text)), c.written) << c.text;
        EXPECT_NE(errorMessage(1, ErrorCode::invalidRequest, c.text).find(c.written), std::string::npos) << c.text;
    }
}

TEST(JsonRpc, LoneSurrogateEscapesBecomeReplacementCharacters) {
    struct Case {
        const char* escaped;
        std::string text;
    };
    const Case cases[] = {
        {R"(a\ud800b)", "a\xEF\xBF\xBD" "b"},
        {R"(\udc00)", "\xEF\xBF\xBD"},
        {R"(\uDBFF\uDBFF\uDFFF)", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},  // a lone high, then a pair
        {R"(\ud834\udd1e)", "\xF0\x9D\x84\x9E"},
        {R"(end\ud800)", "end\xEF\xBF\xBD"},
        {R"(\\ud800)", "\\ud800"},  // an escaped backslash, then letters
        {R"(\"\u00e9)", "\"\xC3\xA9"},
    };
    for (const Case& c : cases) EXPECT_EQ(textOf(c.escaped), c.text) << c.escaped;
}

}  // namespace
}  // namespace Varnix::LanguageServer
