/*
 * Checks two independent text helpers against small tables: one that finds the encoding name in an
 * XML declaration, and one that maps Windows-1252 bytes to Unicode code points and back. Both have
 * to report "nothing there" distinctly, so the tables hold refused inputs beside accepted ones.
 */
#include "varnix_text/encoding_declaration.h"

#include <gtest/gtest.h>

#include <string>

#include "varnix_text/windows_1252.h"

namespace {

TEST(EncodingDeclaration, TheNameBetweenItsQuotesInsideTheDeclaration) {
    const struct {
        const char* text;
        const char* name;  // null: none
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "ISO-8859-1"},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8' ?><a/>", "utf-8"},
        {"<?xml version=\"1.0\"?><a encoding=\"latin1\"/>", nullptr},      // after the declaration
        {"<?xml version=\"1.0\" encoding=\"latin1\"", nullptr},           // a declaration never ended
        {"<?xml version=\"1.0\" encoding=\"latin1?>\"", nullptr},         // its quote ends after it
        {" <?xml version=\"1.0\" encoding=\"latin1\"?>", nullptr},        // not at the start
        {"<a/>", nullptr},
    };
    for (const auto& c : cases) {
        const auto found = Varnix::Text::encodingDeclaration(c.text);
        ASSERT_EQ(found.has_value(), c.name != nullptr) << c.text;
        // Cases with a null name end here, before the null could be compared as text.
        if (!found) continue;
        EXPECT_EQ(found->name, c.name);
        // The offsets are half-open and count from the first byte of the text, byte order mark
        // included: in the second case the name utf-8 spans 33 to 38.
        EXPECT_EQ(std::string(c.text).substr(found->begin, found->end - found->begin), c.name);
    }
}

TEST(Windows1252, BytesAndCharactersBothWays) {
    const struct {
        unsigned char byte;
        std::uint32_t code;
    } pairs[] = {{0x41, 0x41}, {0x80, 0x20AC}, {0x92, 0x2019}, {0x9F, 0x0178}, {0xA0, 0xA0}, {0xE9, 0xE9}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(Varnix::Text::windows1252Character(pair.byte), pair.code) << int(pair.byte);
        EXPECT_EQ(Varnix::Text::windows1252Byte(pair.code), pair.byte) << pair.code;
    }
    // These five bytes have no character, which is reported as 0.
    for (const unsigned undefined : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) {
        EXPECT_EQ(Varnix::Text::windows1252Character(static_cast<unsigned char>(undefined)), 0u) << undefined;
    }
    // 0x81 and 0x9D must be refused although they would fit in a byte: code points are not simply
    // passed through.
    for (const std::uint32_t none : {0x81u, 0x9Du, 0x100u, 0x2028u, 0u + 0x1F600}) {
        EXPECT_FALSE(Varnix::Text::windows1252Byte(none)) << none;
    }
    // Zero is a real byte in this direction, so it must come back as a value and not as an empty
    // result.
    EXPECT_EQ(Varnix::Text::windows1252Byte(0), static_cast<unsigned char>(0));
}

}  // namespace
