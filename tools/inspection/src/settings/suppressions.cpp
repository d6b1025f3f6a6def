#include "settings/suppressions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "scanners/tag_scan.h"
#include "varnix_inspection/markup_scan.h"

namespace Varnix::Inspection {
namespace {

struct Suppression {
    TextRange element;
    std::vector<std::string> checks;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

std::vector<std::string> namesIn(std::string_view text) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && isSpace(text[at])) ++at;
        const std::size_t begin = at;
        while (at < text.size() && !isSpace(text[at])) ++at;
        if (at > begin) names.emplace_back(text.substr(begin, at - begin));
    }
    return names;
}

// The element whose start tag is the first after `from`, past comments, CDATA
// sections, instructions and declarations; empty when an end tag (the
// parent's) comes first, or none follows.
TextRange nextElement(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at)) {
        const Markup markup = markupAt(text, at);
        if (markup.kind == MarkupKind::endTag) return {};
        if (holdsNoElements(markup.kind)) {
            if (!markup.closed) return {};
            at = markup.end;
            continue;
        }
        if (markup.kind == MarkupKind::emptyElementTag) return {at, markup.end};
        const std::optional<std::size_t> end = endTagOf(text, at, markup.name);
        const std::size_t last = end ? text.find('>', *end) : std::string_view::npos;
        return {at, end ? (last == std::string_view::npos ? text.size() : last + 1) : markup.end};
    }
    return {};
}

// The comments that name the suppression word, in the markup of the text: not
// the text of a CDATA section or of an attribute.
std::vector<Suppression> suppressionsIn(std::string_view text) {
    std::vector<Suppression> found;
    const std::string_view word = kSuppressionWord;
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        const Markup markup = markupAt(text, at);
        if (!markup.closed) break;
        const std::size_t begin = at;
        at = markup.end;
        if (markup.kind != MarkupKind::comment) continue;
        std::string_view body = text.substr(begin + 4, markup.end - 3 - begin - 4);
        const std::size_t start = body.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos || body.compare(start, word.size(), word) != 0) continue;
        body.remove_prefix(start + word.size());
        const TextRange element = nextElement(text, markup.end);
        if (element.end > element.begin) found.push_back({element, namesIn(body)});
    }
    return found;
}

}  // namespace

void applySuppressions(Inspection& inspection) {
    if (inspection.text.find(kSuppressionWord) == std::string::npos) return;
    const std::vector<Suppression> suppressions = suppressionsIn(inspection.text);
    const auto suppressed = [&suppressions](const Finding& finding) {
        for (const Suppression& each : suppressions) {
            if (finding.range.begin < each.element.begin || finding.range.begin >= each.element.end) continue;
            if (std::find(each.checks.begin(), each.checks.end(), checkName(finding.check)) != each.checks.end()) return true;
        }
        return false;
    };
    std::vector<Finding>& findings = inspection.findings;
    findings.erase(std::remove_if(findings.begin(), findings.end(), suppressed), findings.end());
}

}  // namespace Varnix::Inspection
