/*
 * Matches start tags with end tags by going from '<' to '<' with markupAt. Each loop resumes at
 * the end of the piece just read, so a '<' inside a comment, a CDATA section or a quoted attribute
 * is not taken for a tag. endTagOf counts the depth of one name, while firstTagMismatch and
 * openAtEnd keep a stack of open elements whose names are views into `text`.
 */
#include "scanners/tag_scan.h"

#include <algorithm>
#include <vector>

#include "varnix_inspection/markup_scan.h"

namespace Varnix::Inspection {

std::optional<std::size_t> endTagOf(std::string_view text, std::size_t startTag, std::string_view name) {
    const Markup start = markupAt(text, startTag);
    if (start.kind != MarkupKind::startTag) return std::nullopt;
    // In <a><a></a></a> the inner start raises the depth to 2, the first end tag lowers it to 1,
    // and the second, at offset 10, reaches 0. Tags of other names are not counted.
    int depth = 1;
    for (std::size_t at = text.find('<', start.end); at != std::string_view::npos; at = text.find('<', at)) {
        const Markup tag = markupAt(text, at);
        if (tag.name == name && tag.kind == MarkupKind::startTag) ++depth;
        if (tag.name == name && tag.kind == MarkupKind::endTag && --depth == 0) return at;
        at = tag.end;
    }
    return std::nullopt;
}

std::optional<TagMismatch> firstTagMismatch(std::string_view text) {
    std::vector<std::pair<std::string_view, std::size_t>> open;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const Markup tag = markupAt(text, at);
        if (tag.kind == MarkupKind::startTag) open.emplace_back(tag.name, at);
        if (tag.kind == MarkupKind::endTag) {
            if (open.empty()) return TagMismatch{{}, std::string(tag.name), 0, at};
            if (open.back().first != tag.name) {
                return TagMismatch{std::string(open.back().first), std::string(tag.name), open.back().second, at};
            }
            open.pop_back();
        }
        at = tag.end;
    }
    return std::nullopt;
}

std::optional<OpenTag> openAtEnd(std::string_view text) {
    std::vector<std::pair<std::string_view, std::size_t>> open;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const Markup tag = markupAt(text, at);
        if (tag.kind == MarkupKind::startTag) open.emplace_back(tag.name, at);
        // An end tag that does not match the innermost element is passed over: <a><b></a> still
        // reports b, at offset 3.
        if (tag.kind == MarkupKind::endTag && !open.empty() && open.back().first == tag.name) open.pop_back();
        at = tag.end;
    }
    if (open.empty()) return std::nullopt;
    return OpenTag{std::string(open.back().first), open.back().second};
}

std::size_t afterStartTag(std::string_view text, std::size_t at) { return markupAt(text, at).end; }

}  // namespace Varnix::Inspection
