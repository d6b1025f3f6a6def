/*
 * Finds comment nodes in the parsed tree and judges each by its source text. checkComments walks
 * the nodes and hands each comment to checkComment, which maps it back to its range in the text
 * and adds at most one finding. That finding points at the first offence, but its fix respaces the
 * whole body.
 */
#include "checks/document/comment_checks.h"

#include <string>

#include "checks/value/value_text_checks.h"

namespace Varnix::Inspection {
namespace {

// `body` with a space between every two hyphens, and before the end when it
// ends with one: the same comment, which every XML tool reads.
std::string spacedHyphens(std::string_view body) {
    std::string out;
    for (std::size_t at = 0; at < body.size(); ++at) {
        // Compares with what is already written, not with the input, so runs come apart too: "---"
        // becomes "- - -", and the line after the loop adds a last space.
        if (body[at] == '-' && !out.empty() && out.back() == '-') out += ' ';
        out += body[at];
    }
    if (!out.empty() && out.back() == '-') out += ' ';
    return out;
}

void checkComment(const pugi::xml_node& comment, const SourceMap& map, std::string_view text, FindingList& findings) {
    const TextRange extent = markupExtent(text, map.nodeBegin(comment));
    // Seven is the length of "<!--" plus "-->". A shorter extent, or one that does not end in
    // "-->", would give a wrong or negative body range.
    if (extent.end < extent.begin + 7 || text.compare(extent.end - 3, 3, "-->") != 0) return;
    const TextRange body{extent.begin + 4, extent.end - 3};
    const std::string_view written = text.substr(body.begin, body.end - body.begin);
    const std::size_t twice = written.find("--");
    const bool hyphenAtEnd = !written.empty() && written.back() == '-';
    if (twice == std::string_view::npos && !hyphenAtEnd) return;
    const std::size_t at = twice != std::string_view::npos ? body.begin + twice : body.end - 1;
    findings.add(CheckId::hyphensInComment, {at, twice != std::string_view::npos ? at + 2 : at + 1},
                 std::string("a comment holds ") + (twice != std::string_view::npos ? "two hyphens '--'" : "a '-' right before its end") +
                     ": the host passes over it, but other XML tools reject the file (write a space between the hyphens)",
                 Fix{body, spacedHyphens(written), "space the hyphens", Certainty::certain});
}

}  // namespace

void checkComments(const pugi::xml_document& document, const SourceMap& map, std::string_view text, FindingList& findings) {
    if (text.find("<!--") == std::string_view::npos) return;
    // Every node in document order, without recursion.
    pugi::xml_node node = document.first_child();
    while (node) {
        if (node.type() == pugi::node_comment) checkComment(node, map, text, findings);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent();
        // The climb stops at a node with a next sibling, or at null above the root, which ends the
        // walk.
        if (node) node = node.next_sibling();
    }
}

}  // namespace Varnix::Inspection
