/*
 * Finds the ampersands in a text that the parser leaves as they are, and knows which characters
 * HTML's entity names stand for. nextUnexpanded walks from one '&' to the next, passes over what
 * XML itself expands, and returns the first that remains, using the name table to recognize a
 * reference that lacks its semicolon. declaredEntities separately collects the names a DTD subset
 * declares.
 */
#include "scanners/entity_references.h"

#include <iterator>

namespace Varnix::Inspection {
namespace {

// Bytes from 0x80 up count as name bytes, so a name with multi-byte UTF-8 characters is read
// whole.
bool isNameByte(char c) noexcept {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == ':' || byte >= 0x80;
}

bool isXmlEntity(std::string_view name) noexcept {
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// Whether "&#...;" at `at` is a character reference the parser expands.
bool isCharacterReference(std::string_view text, std::size_t at) noexcept {
    std::size_t digit = at + 2;
    // Only a small 'x' marks hexadecimal: "&#xE9;" is accepted, "&#XE9;" is not, as in XML.
    const bool hex = digit < text.size() && text[digit] == 'x';
    if (hex) ++digit;
    const std::size_t first = digit;
    while (digit < text.size() && ((text[digit] >= '0' && text[digit] <= '9') ||
                                   (hex && ((text[digit] | 0x20) >= 'a' && (text[digit] | 0x20) <= 'f')))) {
        ++digit;
    }
    // At least one digit and the closing semicolon are required, so "&#;" and "&#233" both fail.
    return digit > first && digit < text.size() && text[digit] == ';';
}

// HTML's names of the characters U+00A0 to U+00FF, in order.
constexpr const char* kLatin1Names[] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo",
    "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",
    "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute",
    "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash",
    "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde",
    "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc",
    "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
    "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml",
};
// The position gives the character, so a name missing or added would shift all those after it.
static_assert(std::size(kLatin1Names) == 0x100 - 0xA0, "one name per character from U+00A0 to U+00FF");

struct NamedCharacter {
    const char* name;
    std::uint32_t code;
};
constexpr NamedCharacter kOtherNames[] = {
    {"OElig", 0x152}, {"oelig", 0x153}, {"Scaron", 0x160}, {"scaron", 0x161}, {"Yuml", 0x178},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"bull", 0x2022}, {"hellip", 0x2026},
    {"euro", 0x20AC}, {"trade", 0x2122}, {"thinsp", 0x2009}, {"ensp", 0x2002}, {"emsp", 0x2003},
};

}  // namespace

EntityReference nextUnexpanded(std::string_view text, std::size_t from) noexcept {
    for (std::size_t at = text.find('&', from); at != std::string_view::npos; at = text.find('&', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == '#') {
            if (isCharacterReference(text, at)) continue;
            // Only the '&' is covered, and no name is given.
            return {at, at + 1, {}, {}};
        }
        std::size_t end = at + 1;
        while (end < text.size() && isNameByte(text[end])) ++end;
        // No name or no semicolon: a bare '&'. In "AT&T" nothing is known about "T"; in "&eacute
        // x" the run "eacute" is handed back as a known name that only lacks its semicolon.
        if (end == at + 1 || end >= text.size() || text[end] != ';') {
            const std::string_view run = text.substr(at + 1, end - at - 1);
            const bool known = !run.empty() && (isXmlEntity(run) || htmlEntityCharacter(run) != 0);
            return {at, at + 1, {}, known ? run : std::string_view()};
        }
        const std::string_view name = text.substr(at + 1, end - at - 1);
        if (isXmlEntity(name)) continue;
        // The range takes in the semicolon: in "a &eacute; b" it runs from 2 to 10.
        return {at, end + 1, name, {}};
    }
    // A start equal to the text's size means nothing was found.
    return {text.size(), text.size(), {}, {}};
}

std::uint32_t htmlEntityCharacter(std::string_view name) noexcept {
    for (std::size_t index = 0; index < std::size(kLatin1Names); ++index) {
        // "eacute" stands at index 73, and 0xA0 + 73 is 0xE9. Letter case matters: "Eacute" gives
        // 0xC9.
        if (name == kLatin1Names[index]) return static_cast<std::uint32_t>(0xA0 + index);
    }
    for (const NamedCharacter& named : kOtherNames) {
        if (name == named.name) return named.code;
    }
    // Zero means unknown, which includes XML's own five names.
    return 0;
}

std::unordered_set<std::string> declaredEntities(std::string_view subset) {
    std::unordered_set<std::string> names;
    constexpr std::string_view kDeclaration = "<!ENTITY";
    for (std::size_t at = subset.find(kDeclaration); at != std::string_view::npos;
         at = subset.find(kDeclaration, at + 1)) {
        std::size_t begin = at + kDeclaration.size();
        // Skipping '%' as well as the spaces means that parameter entities are collected by their
        // names too.
        while (begin < subset.size() && (subset[begin] == ' ' || subset[begin] == '\t' || subset[begin] == '\r' ||
                                         subset[begin] == '\n' || subset[begin] == '%')) {
            ++begin;
        }
        std::size_t end = begin;
        while (end < subset.size() && isNameByte(subset[end])) ++end;
        // The name is copied, so the set does not depend on the subset's text; a name declared
        // twice is kept once.
        if (end > begin) names.emplace(subset.substr(begin, end - begin));
    }
    return names;
}

}  // namespace Varnix::Inspection
