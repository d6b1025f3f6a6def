#include "settings/suppressions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "scanners/tag_scan.h"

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
        body.remove_prefix(start + word.size());
        const TextRange element = nextElement(text, close + 3);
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
