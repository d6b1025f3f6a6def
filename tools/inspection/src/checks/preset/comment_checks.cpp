#include "checks/preset/comment_checks.h"

#include <string>

#include "checks/value/value_text_checks.h"

namespace Varnix::Inspection {
namespace {

// `body` with a space between every two hyphens, and before the end when it
// ends with one: the same comment, which every XML tool reads.
std::string spacedHyphens(std::string_view body) {
    std::string out;
    for (std::size_t at = 0; at < body.size(); ++at) {
        if (body[at] == '-' && !out.empty() && out.back() == '-') out += ' ';
        out += body[at];
    }
    if (!out.empty() && out.back() == '-') out += ' ';
    return out;
}

void checkComment(const pugi::xml_node& comment, const PartContext& part) {
    const TextRange extent = markupExtent(part.text, part.map.nodeBegin(comment));
    if (extent.end < extent.begin + 7 || part.text.bytes({extent.end - 3, extent.end}) != "-->") return;
    const TextRange body{extent.begin + 4, extent.end - 3};
    const std::string_view written = part.text.bytes(body);
    const std::size_t twice = written.find("--");
    const bool hyphenAtEnd = !written.empty() && written.back() == '-';
    if (twice == std::string_view::npos && !hyphenAtEnd) return;
    const std::size_t at = twice != std::string_view::npos ? body.begin + twice : body.end - 1;
    part.findings.add(CheckId::hyphensInComment, {at, twice != std::string_view::npos ? at + 2 : at + 1},
                      std::string("a comment holds ") +
                          (twice != std::string_view::npos ? "two hyphens '--'" : "a '-' right before its end") +
                          ": the host passes over it, but other XML tools reject the file (write a space between the "
                          "hyphens)",
                      Fix{body, spacedHyphens(written), "space the hyphens", Certainty::certain});
}

bool isComment(const pugi::xml_node& node) { return node.type() == pugi::node_comment; }

// Whether the part may hold a comment: looked for from its '!', which is rare
// in a document where '<' is everywhere.
bool mayHoldComments(const PartContext& part) { return part.text.contains("!--"); }

// Every comment in `root` (itself included) and below it, in document order,
// but none from the first child of `presets` that is not a comment on.
void checkComments(const pugi::xml_node& root, const PartContext& part, const pugi::xml_node& presets) {
    // Every node in document order, without recursion.
    pugi::xml_node node = root;
    while (node) {
        if (isComment(node)) checkComment(node, part);
        const bool presetsFollow = node.parent() == presets && presets && !isComment(node);
        if (node.first_child() && !presetsFollow) {
            node = node.first_child();
            continue;
        }
        if (presetsFollow) node = presets;
        while (node && node != root && !node.next_sibling()) node = node.parent();
        if (!node || node == root) return;
        node = node.next_sibling();
    }
}

}  // namespace

void checkHeaderComments(const pugi::xml_node& document, const pugi::xml_node& presets, const PartContext& part) {
    if (mayHoldComments(part)) checkComments(document, part, presets);
}

void checkPresetComments(const pugi::xml_node& preset, const PartContext& part) {
    if (!mayHoldComments(part)) return;
    checkComments(preset, part, {});
    for (pugi::xml_node node = preset.next_sibling(); isComment(node); node = node.next_sibling()) {
        checkComment(node, part);
    }
}

}  // namespace Varnix::Inspection
