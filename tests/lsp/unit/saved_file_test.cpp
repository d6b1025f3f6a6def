// The bytes an editor writes for a buffer whose declaration names another
// encoding than UTF-8: what the host will load, and so what its values are.
#include <gtest/gtest.h>

#include <string>

#include "analysis/saved_file.h"

namespace Varnix::LanguageServer {
namespace {

TEST(SavedFile, TheBufferInTheDeclaredEncoding) {
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const std::string cp1252 = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>";
    const struct {
        const char* name;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"Latin-1", latin1 + "<a>caf\xC3\xA9</a>", latin1 + "<a>caf\xE9</a>"},
        {"Windows-1252's own bytes", cp1252 + "<a>\xE2\x82\xAC \xE2\x80\x99</a>", cp1252 + "<a>\x80 \x92</a>"},
        {"a character Latin-1 has not", latin1 + "<a>\xE2\x82\xAC</a>", latin1 + "<a>?</a>"},
        // An overlong form and bytes that lead no UTF-8 sequence are no characters:
        // each byte of them is one "?".
        {"an overlong NUL", latin1 + "<a>\xC0\x80</a>", latin1 + "<a>" + std::string(2, '?') + "</a>"},
        {"bytes above F4", latin1 + "<a>\xF5\x80\x80\x80</a>", latin1 + "<a>" + std::string(4, '?') + "</a>"},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> saved = savedFileBytes(c.text);
        ASSERT_TRUE(saved) << c.name;
        EXPECT_EQ(*saved, c.bytes) << c.name;
    }
    EXPECT_FALSE(savedFileBytes("<?xml version=\"1.0\"?><a>caf\xC3\xA9</a>")) << "UTF-8 is the text itself";
}

}  // namespace
}  // namespace Varnix::LanguageServer
