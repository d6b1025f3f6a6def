#include "findings_delta.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "varnix_text/common_affix.h"

namespace Varnix::Web {
namespace {

using Varnix::Inspection::Finding;
using Varnix::Inspection::Inspection;

// The offsets the report writes of a finding: its range, and its fix's.
std::array<std::size_t, 4> offsetsOf(const Finding& finding) {
    if (!finding.fix) return {finding.range.begin, finding.range.end, finding.range.begin, finding.range.end};
    return {finding.range.begin, finding.range.end, finding.fix->range.begin, finding.fix->range.end};
}

// Whether the report writes both alike but for their offsets, and `now`'s are
// `before`'s moved by `shift`.
bool sameMoved(const Finding& before, const Finding& now, std::int64_t shift) {
    if (before.check != now.check || before.severity != now.severity || before.message != now.message ||
        before.fix.has_value() != now.fix.has_value()) {
        return false;
    }
    if (before.fix && (before.fix->replacement != now.fix->replacement || before.fix->title != now.fix->title ||
                       before.fix->certainty != now.fix->certainty)) {
        return false;
    }
    const std::array<std::size_t, 4> was = offsetsOf(before), is = offsetsOf(now);
    for (std::size_t index = 0; index < was.size(); ++index) {
        if (static_cast<std::int64_t>(is[index]) - static_cast<std::int64_t>(was[index]) != shift) return false;
    }
    return true;
}

bool everyOffset(const Finding& finding, std::size_t low, std::size_t high) {
    const std::array<std::size_t, 4> offsets = offsetsOf(finding);
    return std::all_of(offsets.begin(), offsets.end(), [&](std::size_t offset) { return offset >= low && offset <= high; });
}

}  // namespace

// Before the change, a finding's line and column stay when every offset of it
// is within the texts' common start. After it, from the first line that begins
// inside the common end on, a line's number moves by the lines the change added
// and its columns stay; a finding wholly there keeps its columns.
FindingsDelta findingsDelta(const Inspection& before, const Inspection& now) {
    const std::vector<Finding>& was = before.findings;
    const std::vector<Finding>& is = now.findings;
    const std::string_view oldText = before.text, newText = now.text;
    const std::size_t same = Text::commonPrefixLength(oldText, newText);
    const std::size_t sameEnd = Text::commonSuffixLength(oldText, newText, std::min(oldText.size(), newText.size()) - same);

    FindingsDelta delta;
    while (delta.keep < was.size() && delta.keep < is.size() && everyOffset(was[delta.keep], 0, same) &&
           sameMoved(was[delta.keep], is[delta.keep], 0)) {
        ++delta.keep;
    }
    std::size_t moved = 0;
    const std::size_t tailBegin = oldText.size() - sameEnd;  // in the old text
    const std::uint32_t tailLine = before.lines.lineOf(tailBegin);
    if (tailLine < before.lines.lineCount()) {
        const std::size_t firstWholeLine = before.lines.lineStart(tailLine + 1);
        delta.offsetShift = static_cast<std::int64_t>(newText.size()) - static_cast<std::int64_t>(oldText.size());
        delta.lineShift = static_cast<std::int64_t>(now.lines.lineOf(tailBegin + static_cast<std::size_t>(delta.offsetShift))) -
                          static_cast<std::int64_t>(tailLine);
        while (moved < was.size() - delta.keep && moved < is.size() - delta.keep) {
            const Finding& old = was[was.size() - 1 - moved];
            if (!everyOffset(old, firstWholeLine, oldText.size()) || !sameMoved(old, is[is.size() - 1 - moved], delta.offsetShift)) {
                break;
            }
            ++moved;
        }
    }
    delta.drop = was.size() - delta.keep - moved;
    delta.insertBegin = delta.keep;
    delta.insertEnd = is.size() - moved;
    return delta;
}

}  // namespace Varnix::Web
