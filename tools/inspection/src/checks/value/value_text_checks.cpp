/*
 * Compares the raw XML of a value with the text the library took from it and reports where they
 * part, or where other XML tools would reject the file. The entity and '<' checks scan the raw
 * bytes of the value's range, so their offsets count from the range's start and are moved by
 * source.begin before they are reported. The split check walks the element's child nodes instead
 * and goes back to the raw text only for the extent of the cut. Findings go to the part's list,
 * with a fix where the replacement is known.
 */
#include "checks/value/value_text_checks.h"

#include "scanners/entity_references.h"
#include "varnix_text/terminal_text.h"
#include "scanners/utf8_copy.h"
#include "checks/value/value_checks.h"
#include "varnix_inspection/markup_scan.h"

namespace Varnix::Inspection {
namespace {

// What to write for an HTML entity: the character itself, or a character
// reference for one that cannot be seen.
std::string replacementOf(std::uint32_t code) {
    // These codes are spaces, the soft hyphen and zero-width or direction marks, which an author
    // could not see in the suggested text. 0xA0 is written as "&#160;".
    if (code == 0xA0 || code == 0xAD || (code >= 0x2000 && code <= 0x200F)) return "&#" + std::to_string(code) + ";";
    std::string character;
    appendUtf8(character, code);
    return character;
}

void reportReference(const ValueRead& value, const EntityReference& reference, TextRange at,
                     const std::unordered_set<std::string>& declared, FindingList& findings) {
    const std::string written = "&" + std::string(reference.name) + ";";
    const std::string head = subjectOf(value) + " holds " + written;
    const std::string asWritten = ": the library expands no entities, so the host gets " + Text::quotedValue(value.text);
    // The DTD's names are looked up first, because a document may declare a name that HTML also
    // has, and its own meaning then counts. No fix is attached, as only the names are known here,
    // not their text.
    if (declared.count(std::string(reference.name))) {
        findings.add(CheckId::unexpandedEntity, at,
                     head + ", which the document's DTD declares" + asWritten +
                         " (write the entity's text in its place)");
        return;
    }
    const std::uint32_t code = htmlEntityCharacter(reference.name);
    // Zero means the name is no known HTML entity, so there is no character to offer and the
    // finding carries no fix.
    if (code == 0) {
        findings.add(CheckId::unexpandedEntity, at,
                     head + ", an entity that neither XML nor the document declares" + asWritten +
                         ", and other XML tools reject the file");
        return;
    }
    const std::string replacement = replacementOf(code);
    findings.add(CheckId::unexpandedEntity, at,
                 head + ", an HTML entity that XML does not know" + asWritten +
                     ", and other XML tools reject the file (write \"" + replacement + "\")",
                 replacementFix(at, replacement, Certainty::certain));
}

// "&amp B": a reference whose ';' is missing. The author meant the character, so
// the fix completes the reference (or writes the HTML entity's character) and
// keeps the text around it.
void reportUnterminated(const ValueRead& value, const EntityReference& reference, TextRange at,
                        FindingList& findings) {
    const std::string_view name = reference.unterminated;
    const std::uint32_t code = htmlEntityCharacter(name);
    const std::string replacement = code ? replacementOf(code) : "&" + std::string(name) + ";";
    // Covers the '&' and the name only, four bytes for "&amp", so the fix leaves the text behind
    // it as it is.
    const TextRange written{at.begin, at.begin + 1 + name.size()};
    findings.add(CheckId::bareAmpersand, written,
                 subjectOf(value) + " holds \"&" + std::string(name) +
                     "\" without its ';': it starts no entity reference, so the host gets it as written, and other "
                     "XML tools reject the file (write \"" + replacement + "\")",
                 replacementFix(written, replacement, Certainty::certain));
}

}  // namespace

void checkEntityReferences(const ValueRead& value, TextRange source, const PartContext& part,
                           const std::unordered_set<std::string>& declared) {
    // In a CDATA section '&' is an ordinary character and needs no escape. The range must lie
    // within this part and not be empty before its bytes are read.
    if (value.node.type() == pugi::node_cdata || !part.text.holds(source) || source.end <= source.begin) return;
    FindingList& findings = part.findings;
    const std::string_view written = part.text.bytes(source);
    if (written.find('&') == std::string_view::npos) return;
    // A begin at the end of the text means nothing more was found. Each search starts where the
    // last reference ended, so none is reported twice.
    for (EntityReference reference = nextUnexpanded(written, 0); reference.begin < written.size();
         reference = nextUnexpanded(written, reference.end)) {
        const TextRange at{source.begin + reference.begin, source.begin + reference.end};
        if (!reference.name.empty()) {
            reportReference(value, reference, at, declared, findings);
            continue;
        }
        if (!reference.unterminated.empty()) {
            reportUnterminated(value, reference, at, findings);
            continue;
        }
        // Neither name is set, so the '&' stands alone, as in "A & B".
        findings.add(CheckId::bareAmpersand, at,
                     subjectOf(value) + " holds an '&' that starts no entity reference: the host gets it as "
                                        "written, but other XML tools reject the file (write \"&amp;\")",
                     replacementFix(at, "&amp;", Certainty::certain));
    }
}

void checkLessThan(const ValueRead& value, TextRange source, const PartContext& part) {
    if (!value.attribute || !part.text.holds(source) || source.end <= source.begin) return;
    const std::string_view written = part.text.bytes(source);
    FindingList& findings = part.findings;
    // Each '<' gets its own finding and a fix of one byte, so "a<b<c" gives two that can be
    // applied separately.
    for (std::size_t at = written.find('<'); at != std::string_view::npos; at = written.find('<', at + 1)) {
        const TextRange range{source.begin + at, source.begin + at + 1};
        findings.add(CheckId::lessThanInAttribute, range,
                     subjectOf(value) + " holds a '<': the host gets it as written, but other XML tools reject the file "
                                        "(write \"&lt;\")",
                     replacementFix(range, "&lt;", Certainty::certain));
    }
}

TextRange markupExtent(const TextPart& text, std::size_t begin) {
    // markupAt sees only the stretch from `begin`, so its end is relative and has to be moved back
    // by `begin`.
    return {begin, begin + markupAt(text.from(begin), 0).end};
}

void checkSplitValue(const ValueRead& value, const PartContext& part) {
    if (value.attribute || value.node.type() != pugi::node_element) return;
    bool read = false;
    pugi::xml_node splitter;
    std::string rest;
    int pieces = 0;
    // The first text node is the one the library reads, and the first comment or instruction after
    // it is the splitter. Text after that is collected as lost: "12<!--x-->8" gives the rest "8".
    // A comment before the first text cuts nothing.
    for (pugi::xml_node child = value.node.first_child(); child; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        const bool text = type == pugi::node_pcdata || type == pugi::node_cdata;
        if (text && !read) {
            read = true;
        } else if (read && !splitter && (type == pugi::node_comment || type == pugi::node_pi)) {
            splitter = child;
        } else if (text && splitter) {
            rest += child.value();
            ++pieces;
        }
    }
    // Rest is filled only after a splitter was found, so below this line splitter is a real node.
    if (rest.empty()) return;
    const bool comment = splitter.type() == pugi::node_comment;
    const TextRange extent = markupExtent(part.text, part.map.nodeBegin(splitter));
    const char* what = comment ? "a comment" : "a processing instruction";
    std::optional<Fix> fix;
    const pugi::xml_node after = splitter.next_sibling();
    // Removing the splitter restores the value only if a single plain text node follows and ends
    // the element. In "1<!--a-->2<!--b-->3" the second comment would still cut the text, so no fix
    // is offered.
    if (pieces == 1 && after && (after.type() == pugi::node_pcdata) && !after.next_sibling()) {
        fix = Fix{extent, "", comment ? "remove the comment" : "remove the processing instruction", Certainty::certain};
    }
    part.findings.add(CheckId::splitValue, extent,
                 subjectOf(value) + " is cut by " + what + ": the library reads only the text before it, so " +
                     Text::quotedValue(rest) + " after it is lost",
                 std::move(fix));
}

}  // namespace Varnix::Inspection
