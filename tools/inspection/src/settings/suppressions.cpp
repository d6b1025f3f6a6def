#include "settings/suppressions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "checks/name_suggestion.h"
#include "registry/finding_list.h"
#include "scanners/tag_scan.h"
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

// The element that starts at the first '<' after `from` that opens one; empty when none.
TextRange nextElement(std::string_view text, std::size_t from) {
    for (std::size_t at = text.find('<', from); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (next == '!' || next == '?' || next == '/') {
            if (next == '/') return {};  // the parent ends first
            const std::size_t close = text.find(next == '!' ? "-->" : "?>", at);
            if (close == std::string_view::npos) return {};
            at = close;
            continue;
        }
        std::size_t nameEnd = at + 1;
        while (nameEnd < text.size() && !isSpace(text[nameEnd]) && text[nameEnd] != '>' && text[nameEnd] != '/') {
            ++nameEnd;
        }
        const std::string_view name = text.substr(at + 1, nameEnd - at - 1);
        const std::optional<std::size_t> end = endTagOf(text, at, name);
        const std::size_t last = end ? text.find('>', *end) : text.find('>', at);
        return {at, last == std::string_view::npos ? text.size() : last + 1};
    }
    return {};
}

std::vector<Suppression> suppressionsIn(std::string_view text) {
    std::vector<Suppression> found;
    const std::string word = kSuppressionWord;
    for (std::size_t at = text.find("<!--"); at != std::string_view::npos; at = text.find("<!--", at + 4)) {
        const std::size_t close = text.find("-->", at + 4);
        if (close == std::string_view::npos) break;
        std::string_view body = text.substr(at + 4, close - at - 4);
        const std::size_t start = body.find_first_not_of(" \t\r\n");
        if (start == std::string_view::npos || body.compare(start, word.size(), word) != 0) continue;
        const std::size_t names = at + 4 + start + word.size();
        const TextRange element = coveredBy(text, at, nextElement(text, close + 3));
        if (element.end > element.begin) found.push_back({{at, close + 3}, element, namesIn(text, names, close)});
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
