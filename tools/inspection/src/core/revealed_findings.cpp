/*
 * Applies the rename fixes to a copy of the text, loads that copy, and brings back the findings
 * that begin inside a renamed range. Equal lengths keep each offset valid in the original text, so
 * no range is translated. The second load goes through loadedRaw, which does not look for revealed
 * findings itself, so the process ends after one round.
 */
#include "core/revealed_findings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/raw_inspection.h"

namespace Varnix::Inspection {
namespace {

// The renames whose text has the name's length, so that every offset inside
// them is the same in the renamed text; nested ones left to the outer one.
std::vector<const Finding*> sameLengthRenames(const Inspection& inspection) {
    std::vector<const Finding*> renames;
    for (const Finding& finding : inspection.findings) {
        // An ignored parameter counts only if its fix title starts with "rename", so rewording
        // that title would drop it here.
        const bool rename = finding.check == CheckId::misnamedElement || finding.check == CheckId::misnamedAttribute ||
                            (finding.check == CheckId::ignoredParameter && finding.fix &&
                             finding.fix->title.compare(0, 6, "rename") == 0);
        if (!rename || !finding.fix || finding.fix->replacement.size() != finding.fix->range.end - finding.fix->range.begin ||
            finding.fix->range.end > inspection.text.size()) {
            continue;
        }
        renames.push_back(&finding);
    }
    std::sort(renames.begin(), renames.end(),
              [](const Finding* a, const Finding* b) { return a->fix->range.begin < b->fix->range.begin; });
    std::vector<const Finding*> outer;
    // Ranges are half-open: of 10 to 90, 20 to 40 and 90 to 120, the first and third are kept.
    for (const Finding* rename : renames) {
        if (outer.empty() || rename->fix->range.begin >= outer.back()->fix->range.end) outer.push_back(rename);
    }
    return outer;
}

const Finding* renameAround(const std::vector<const Finding*>& renames, TextRange range) {
    for (const Finding* rename : renames) {
        // Only the start of the finding counts. For a rename of 10 to 90, a finding at 11 is
        // inside, but one at 10 or 90 is not.
        if (rename->fix->range.begin < range.begin && range.begin < rename->fix->range.end) return rename;
    }
    return nullptr;
}

bool alreadyFound(const Inspection& inspection, const Finding& finding) {
    return std::any_of(inspection.findings.begin(), inspection.findings.end(), [&finding](const Finding& each) {
        return each.check == finding.check && each.range.begin == finding.range.begin && each.range.end == finding.range.end;
    });
}

}  // namespace

void addRevealedFindings(Inspection& inspection, const InspectOptions& options) {
    const std::vector<const Finding*> renames = sameLengthRenames(inspection);
    if (renames.empty()) return;
    std::string renamed = inspection.text;
    for (const Finding* rename : renames) {
        renamed.replace(rename->fix->range.begin, rename->fix->replacement.size(), rename->fix->replacement);
    }
    InspectOptions asRenamed = options;
    asRenamed.hostView = false;
    asRenamed.valueSpans = false;
    asRenamed.unicodeText = true;  // the text is UTF-8, whatever the file's encoding
    const RawInspection revealed = loadedRaw(renamed, asRenamed);
    // Collected apart because `renames` points into inspection.findings, and growing that vector
    // could move its elements.
    std::vector<Finding> found;
    for (const Finding& finding : revealed.inspection.findings) {
        const Finding* rename = renameAround(renames, finding.range);
        if (!rename || checkInfo(finding.check).scope == CheckScope::document || alreadyFound(inspection, finding)) {
            continue;
        }
        Finding inside = finding;
        inside.failsLoad = false;  // the load does not read it yet
        const std::string& title = rename->fix->title;  // "rename to <Stream>"
        // Cutting the six letters of "rename" leaves " to <Stream>", so the message ends "once
        // renamed to <Stream>)".
        inside.message += " (inside what is read once renamed" + title.substr(std::string("rename").size()) + ")";
        found.push_back(std::move(inside));
    }
    for (Finding& finding : found) inspection.findings.push_back(std::move(finding));
}

}  // namespace Varnix::Inspection
