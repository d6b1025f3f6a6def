#include "settings/suppressions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "checks/name_suggestion.h"
#include "registry/finding_list.h"
#include "scanners/tag_scan.h"
#include "varnix_inspection/markup_scan.h"
#include "varnix_text/terminal_text.h"

namespace Varnix::Inspection {
namespace {

// A check name written in a suppression comment, where it stands.
struct NamedCheck {
    std::string name;
    TextRange range;
    bool used = false;  // it silenced a finding
};

struct Suppression {
    TextRange comment;
    TextRange element;
    std::vector<NamedCheck> checks;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

// The names in `text` from `begin` to `end`.
std::vector<NamedCheck> namesIn(std::string_view text, std::size_t begin, std::size_t end) {
    std::vector<NamedCheck> names;
    for (std::size_t at = begin; at < end;) {
        while (at < end && isSpace(text[at])) ++at;
        const std::size_t first = at;
        while (at < end && !isSpace(text[at])) ++at;
        if (at > first) names.push_back({std::string(text.substr(first, at - first)), {first, at}});
    }
    return names;
}

// A comment before the document's element covers that element alone, its start
// tag, as one before any other element covers that one: not every preset in it.
TextRange coveredBy(std::string_view text, std::size_t comment, TextRange element) {
    if (element.begin == element.end || openAtEnd(text.substr(0, comment))) return element;
    return {element.begin, std::min(element.end, afterStartTag(text, element.begin))};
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
        const std::size_t close = markup.end - 3;
        const std::size_t names = begin + 4 + start + word.size();
        const TextRange element = coveredBy(text, begin, nextElement(text, markup.end));
        if (element.end > element.begin) found.push_back({{begin, markup.end}, element, namesIn(text, names, close)});
    }
    return found;
}

// A name that is no check, a comment with none, and a check that silenced nothing
// (not told when the load failed: the findings it would silence are not made then).
void reportNames(const std::vector<Suppression>& suppressions, bool loaded, FindingList& findings) {
    std::vector<std::string_view> known;
    for (const CheckInfo& check : checkCatalog()) known.emplace_back(check.name);
    for (const Suppression& each : suppressions) {
        if (each.checks.empty()) {
            findings.add(CheckId::unknownSuppression, each.comment,
                         std::string("this suppression comment names no check, so it silences nothing: write the checks "
                                     "after ") + kSuppressionWord);
        }
        for (const NamedCheck& named : each.checks) {
            if (!findCheck(named.name)) {
                const std::optional<std::string> meant = closestName(named.name, known);
                std::optional<Fix> fix;
                if (meant) fix = Fix{named.range, *meant, "write " + *meant, Certainty::suggestion};
                findings.add(CheckId::unknownSuppression, named.range,
                             "\"" + Text::shortenedLine(named.name) + "\" is no check, so it silences nothing" +
                                 (meant ? didYouMean(meant) : " (varnix-inspect --help lists the checks)"),
                             std::move(fix));
            } else if (!named.used && loaded) {
                findings.add(CheckId::unusedSuppression, named.range,
                             "the suppression of " + named.name +
                                 " silences nothing: the next element has no such finding (remove the name, or the comment)");
            }
        }
    }
}

}  // namespace

void applySuppressions(Inspection& inspection) {
    if (inspection.text.find(kSuppressionWord) == std::string::npos) return;
    std::vector<Suppression> suppressions = suppressionsIn(inspection.text);
    const bool loadFailed = !inspection.loaded();
    const auto suppressed = [&suppressions, loadFailed](const Finding& finding) {
        if (loadFailed && finding.failsLoad) return false;  // why the load fails is told whatever a comment says
        bool silenced = false;
        for (Suppression& each : suppressions) {
            if (finding.range.begin < each.element.begin || finding.range.begin >= each.element.end) continue;
            for (NamedCheck& named : each.checks) {
                if (named.name != checkName(finding.check)) continue;
                named.used = true;
                silenced = true;
            }
        }
        return silenced;
    };
    std::vector<Finding>& findings = inspection.findings;
    findings.erase(std::remove_if(findings.begin(), findings.end(), suppressed), findings.end());
    FindingList list(findings);
    reportNames(suppressions, !loadFailed, list);
}

}  // namespace Varnix::Inspection
