/*
 * Turns a failed parse into one finding that says in plain words what is wrong and where.
 * checkParseFailure clamps the parser's offset to the text, and toldInPlainWords picks the message
 * by status. For tag and attribute errors the status names no element, so helpers read the text
 * again, backwards from the offset or by scanning its tags. They may choose a better place than
 * the one the parser stopped at, so each answer carries its own offset.
 */
#include "checks/document/parse_checks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "placement/place_markers.h"
#include "scanners/tag_scan.h"
#include "varnix_text/terminal_text.h"

namespace Varnix::Inspection {
namespace {

constexpr const char* kMalformed = "the document is not well-formed XML: ";

// The place to report, which can differ from the parser's offset, and the words for it.
struct Told {
    std::size_t at;
    std::string what;  // after kMalformed
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Wider than XML's own rule for names: whatever is no delimiter counts, so a malformed name is
// still quoted whole in the message.
bool isNameCharacter(char c) { return !isSpace(c) && c != '=' && c != '<' && c != '>' && c != '/' && c != '"' && c != '\''; }

std::string tagName(std::string_view name) { return "<" + Text::shortenedLine(std::string(name)) + ">"; }

// The name of the element whose start tag holds `offset`: from the last '<' before it.
std::string startTagBefore(std::string_view text, std::size_t offset) {
    // The search starts one before `offset`, so a '<' at `offset` itself is not taken, except at
    // offset 0, where there is nothing before it.
    const std::size_t open = text.rfind('<', offset == 0 ? 0 : offset - 1);
    if (open == std::string_view::npos) return {};
    std::size_t end = open + 1;
    while (end < text.size() && isNameCharacter(text[end])) ++end;
    // Empty when the '<' is followed directly by a delimiter, as in "</a>".
    return std::string(text.substr(open + 1, end - open - 1));
}

// The attribute name ending where the spaces before `at` begin.
std::string attributeBefore(std::string_view text, std::size_t at) {
    while (at > 0 && isSpace(text[at - 1])) --at;
    // For "a b =" with `at` on the '=' (4), the space is skipped, `end` is 3 and the name is "b".
    const std::size_t end = at;
    while (at > 0 && isNameCharacter(text[at - 1])) --at;
    return std::string(text.substr(at, end - at));
}

// The parser stops at an attribute's value (after its opening quote when the
// closing one is missing), or where a value or '=' should be.
Told badAttribute(std::string_view text, std::size_t at) {
    // Works backwards from the stop, and the order of the tests matters: a missing closing quote
    // first, then a missing opening quote, then a missing value, and a general message when none
    // of them fits.
    const std::string element = tagName(startTagBefore(text, at));
    std::size_t before = at;
    while (before > 0 && isSpace(text[before - 1])) --before;
    const char previous = before > 0 ? text[before - 1] : '\0';
    // A quote with '=' before it, spaces aside, is taken as an opening one. In `<a b="c>` with the
    // stop at 6, the quote is at 5 and the '=' at 4, so the finding goes to 5 and names b.
    // `before` must be at least 2 to leave room for the '=' in front of the quote.
    if ((previous == '"' || previous == '\'') && before >= 2) {
        std::size_t equals = before - 1;
        while (equals > 0 && isSpace(text[equals - 1])) --equals;
        if (equals > 0 && text[equals - 1] == '=') {
            const std::string name = attributeBefore(text, equals - 1);
            return {before - 1, "the value of " + Text::shortenedLine(name) + "= in " + element +
                                    " has no closing quote: end it with " + std::string(1, previous)};
        }
    }
    // As in `<a b=c>`, where the stop is on the c.
    if (previous == '=') {
        const std::string name = attributeBefore(text, before - 1);
        return {at, "the value of " + Text::shortenedLine(name) + "= in " + element + " is not in quotes: write " +
                        Text::shortenedLine(name) + "=\"...\""};
    }
    // Steps back over a '/' as well, so the name is still found when the stop lies behind the
    // slash of `<a b/>`.
    std::size_t nameEnd = at;
    while (nameEnd > 0 && (text[nameEnd - 1] == '/' || isSpace(text[nameEnd - 1]))) --nameEnd;
    const std::string name = attributeBefore(text, nameEnd);
    // A stop on '=' or at the end of the text does not show that the value is missing, so both get
    // the general message.
    if (!name.empty() && at < text.size() && text[at] != '=') {
        return {at, "the attribute " + Text::shortenedLine(name) + " in " + element + " has no value: write " +
                        Text::shortenedLine(name) + "=\"...\""};
    }
    return {at, "an attribute of " + element + " is written wrongly: write each one as name=\"value\""};
}

// Scans the whole text from its start, because the tag that causes the mismatch can lie far from
// where the parser noticed it. A wrong end tag is told before an element left open at the end;
// `at` serves only when the scan finds neither.
Told endMismatch(std::string_view text, std::size_t at) {
    if (const std::optional<TagMismatch> mismatch = firstTagMismatch(text)) {
        // An empty start name means that no element was open at this end tag.
        if (mismatch->startName.empty()) {
            return {mismatch->endOffset, "the end tag </" + Text::shortenedLine(mismatch->endName) + "> closes no element"};
        }
        return {mismatch->endOffset, "the end tag </" + Text::shortenedLine(mismatch->endName) +
                                         "> does not match the start tag " + tagName(mismatch->startName) + " at " +
                                         placeMarker(mismatch->startOffset) + " (close " + tagName(mismatch->startName) +
                                         " first)"};
    }
    if (const std::optional<OpenTag> open = openAtEnd(text)) {
        return {text.size(), "the file ends inside " + tagName(open->name) + ", opened at " + placeMarker(open->offset) +
                                 ": close it with </" + Text::shortenedLine(open->name) + ">"};
    }
    return {at, "an end tag does not match the element it closes"};
}

// What the parser stopped at, in the words of someone who writes presets, with the fix where it is clear.
Told toldInPlainWords(const pugi::xml_parse_result& result, std::string_view text, std::size_t at) {
    // The parser can stop just behind the '<' it rejects. For "a < b" a stop at 3 becomes 2, so
    // the finding lies on the '<' itself.
    const std::size_t lessThan = at > 0 && text[at - 1] == '<' ? at - 1 : at;
    switch (result.status) {
        case pugi::status_unrecognized_tag:
            return {lessThan, "a '<' that starts no tag (a tag's name follows '<' directly and starts with a letter): "
                              "for a '<' in a text, write &lt;"};
        case pugi::status_bad_pi:
            return {at, "a processing instruction or XML declaration (<?...) that has no name or is never closed: "
                        "end it with ?>"};
        case pugi::status_bad_comment:
            return {at, "a comment (<!--) that is never closed: end it with -->"};
        case pugi::status_bad_cdata:
            return {at, "a CDATA section (<![CDATA[) that is never closed: end it with ]]>"};
        case pugi::status_bad_doctype:
            return {at, "a DOCTYPE declaration that is never closed: end it with > (its internal subset with ]>)"};
        case pugi::status_bad_pcdata:
            return {at, "a text the parser cannot read"};
        case pugi::status_bad_start_element:
            return {at, "the start tag " + tagName(startTagBefore(text, at)) +
                            " is never closed: end it with > (or /> for an element without content)"};
        case pugi::status_bad_attribute: return badAttribute(text, at);
        case pugi::status_bad_end_element:
            return {at, "an end tag written wrongly: write </Name>, with nothing but spaces before the >"};
        case pugi::status_end_element_mismatch: return endMismatch(text, at);
        case pugi::status_no_document_element:
            return {at, "the file holds no element: a preset collection is <PresetCollection>...</PresetCollection>"};
        // A status without words of its own falls through to the parser's description, so the
        // message is not left empty.
        default: break;
    }
    return {at, result.description()};
}

}  // namespace

// Running out of memory returns early and leaves `inspection.parseFailure` as it was; the other
// failures fill it and add a malformed-XML finding.
void checkParseFailure(const pugi::xml_parse_result& result, Inspection& inspection, FindingList& findings) {
    if (result.status == pugi::status_out_of_memory) {
        // Not the document's fault: say what happened, not that the XML is malformed.
        findings.addLoadFailure(CheckId::loadFailed, {0, 0},
                                "the library ran out of memory while it parsed the document, so there is no outline");
        return;
    }
    inspection.parseFailure.description = result.description();
    // The parser's offset is signed: a negative one would become a huge number in the cast, so it
    // counts as 0.
    inspection.parseFailure.offset = result.offset < 0 ? 0 : static_cast<std::size_t>(result.offset);
    // The helpers index the text backwards from this offset, so it must not exceed the text's
    // size. The size itself is allowed, for a stop at the end.
    const std::size_t stopped = std::min(inspection.parseFailure.offset, inspection.text.size());
    const Told told = toldInPlainWords(result, inspection.text, stopped);
    // Clamped again, since a helper may have replaced the offset. The range is empty: it marks a
    // point, not a stretch of text.
    const std::size_t at = std::min(told.at, inspection.text.size());
    findings.addLoadFailure(CheckId::malformedXml, {at, at}, kMalformed + told.what);
}

}  // namespace Varnix::Inspection
