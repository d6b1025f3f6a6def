#include "varnix_inspection/incremental_inspection.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "checks/document/document_checks.h"
#include "core/raw_inspection.h"
#include "placement/place_markers.h"
#include "registry/finding_list.h"
#include "varnix_text/common_affix.h"

namespace Varnix::Inspection {
namespace {

using OffsetMap = std::function<std::size_t(std::size_t)>;

// One preset as it was checked: its part of the text reaches to the next preset
// (or the list's end tag), and its findings (of checks of value and preset scope
// alone) and outline entry keep the offsets and the index it had then.
struct KeptPreset {
    std::size_t begin = 0;      // where it begins now
    std::size_t checkedAt = 0;  // where it began when it was checked
    int checkedIndex = 0;
    PresetOutline outline;          // its node, as checked
    std::vector<Finding> findings;  // as checked, their places marked
    std::vector<LogRecord> log;
};

// A load of a whole document cut at its presets. The findings of checks of the
// document's scope are in none of its parts: they are made again on the whole
// text (checkDocumentBytes).
struct Cut {
    std::vector<Finding> before, after;  // before the first preset; from the list's end tag on
    std::vector<LogRecord> beforeLog;
    std::vector<KeptPreset> presets;     // begin == checkedAt
    std::size_t listEnd = 0;
};

bool everyOffset(const Finding& finding, const std::function<bool(std::size_t)>& holds) {
    bool all = holds(finding.range.begin) && holds(finding.range.end);
    if (finding.fix) all = all && holds(finding.fix->range.begin) && holds(finding.fix->range.end);
    for (const RelatedPlace& place : finding.related) all = all && holds(place.range.begin) && holds(place.range.end);
    const bool whole = forEachMarkedOffset(finding.message, [&](std::size_t offset) { all = all && holds(offset); });
    return all && whole;
}

// A check that keeps presets only when the walk of a well-formed document ended
// with every preset an element and nothing that fails the load.
bool cuttable(const RawInspection& raw, std::size_t bytes) {
    const Inspection& inspection = raw.inspection;
    if (inspection.encoding != TextEncoding::utf8 || inspection.text.size() != bytes || !inspection.parsed || !inspection.loaded() || !raw.facts.walked) return false;
    if (inspection.presets.empty() || raw.facts.presetLogStarts.size() != inspection.presets.size()) return false;
    for (std::size_t index = 0; index < inspection.presets.size(); ++index) {
        const std::size_t begin = inspection.presets[index].range.begin;
        if (index > 0 && begin <= inspection.presets[index - 1].range.begin) return false;
        if (begin >= raw.facts.listEnd) return false;
    }
    return std::none_of(inspection.findings.begin(), inspection.findings.end(), [](const Finding& finding) {
        return finding.failsLoad || finding.check == CheckId::emptyPreset;
    });
}

// Every finding goes to the part its start is in, and must lie there whole; one of
// the header's scope must be outside the presets.
std::optional<Cut> cutAtPresets(RawInspection& raw, std::size_t bytes) {
    if (!cuttable(raw, bytes)) return std::nullopt;
    Inspection& inspection = raw.inspection;
    Cut cut;
    cut.listEnd = raw.facts.listEnd;
    const std::vector<std::size_t>& logStarts = raw.facts.presetLogStarts;
    cut.beforeLog.assign(inspection.log.begin(), inspection.log.begin() + static_cast<std::ptrdiff_t>(logStarts[0]));
    for (std::size_t index = 0; index < inspection.presets.size(); ++index) {
        KeptPreset preset;
        preset.begin = preset.checkedAt = inspection.presets[index].range.begin;
        preset.checkedIndex = static_cast<int>(index);
        preset.outline = inspection.presets[index];
        const std::size_t logEnd = index + 1 < logStarts.size() ? logStarts[index + 1] : inspection.log.size();
        preset.log.assign(inspection.log.begin() + static_cast<std::ptrdiff_t>(logStarts[index]),
                          inspection.log.begin() + static_cast<std::ptrdiff_t>(logEnd));
        cut.presets.push_back(std::move(preset));
    }
    const std::size_t first = cut.presets.front().begin;
    for (Finding& finding : inspection.findings) {
        const CheckScope scope = checkInfo(finding.check).scope;
        if (scope == CheckScope::document) continue;
        if (scope == CheckScope::acrossPresets) return std::nullopt;  // made after the load, never in a raw one
        const std::size_t at = finding.range.begin;
        if (at < first) {
            if (!everyOffset(finding, [&](std::size_t offset) { return offset <= first; })) return std::nullopt;
            cut.before.push_back(std::move(finding));
            continue;
        }
        if (at >= cut.listEnd) {
            const auto inTail = [&](std::size_t offset) { return offset <= first || offset >= cut.listEnd; };
            if (!everyOffset(finding, inTail)) return std::nullopt;
            cut.after.push_back(std::move(finding));
            continue;
        }
        if (scope == CheckScope::header) return std::nullopt;
        const auto owner = std::upper_bound(cut.presets.begin(), cut.presets.end(), at,
                                            [](std::size_t offset, const KeptPreset& preset) { return offset < preset.begin; }) - 1;
        const std::size_t end = owner + 1 != cut.presets.end() ? (owner + 1)->begin : cut.listEnd;
        const std::size_t begin = owner->begin;
        if (!everyOffset(finding, [&](std::size_t offset) { return offset >= begin && offset <= end; })) return std::nullopt;
        owner->findings.push_back(std::move(finding));
    }
    return cut;
}

void shiftRange(TextRange& range, const OffsetMap& now) {
    range.begin = now(range.begin);
    range.end = now(range.end);
}

// A kept finding where it is now, its places written.
Finding findingNow(const Finding& kept, const MarkerRendering& rendering) {
    Finding finding = kept;
    shiftRange(finding.range, rendering.offsetNow);
    if (finding.fix) shiftRange(finding.fix->range, rendering.offsetNow);
    for (RelatedPlace& place : finding.related) shiftRange(place.range, rendering.offsetNow);
    if (holdsMarkers(finding.message)) finding.message = renderedMarkers(finding.message, rendering);
    return finding;
}

// `finding` with every offset it holds moved by `now`, its places still marked.
Finding moved(const Finding& finding, const OffsetMap& now) {
    Finding out = finding;
    shiftRange(out.range, now);
    if (out.fix) shiftRange(out.fix->range, now);
    for (RelatedPlace& place : out.related) shiftRange(place.range, now);
    if (holdsMarkers(out.message)) out.message = movedMarkers(out.message, now);
    return out;
}

bool operator==(TextRange a, TextRange b) { return a.begin == b.begin && a.end == b.end; }

bool sameFinding(const Finding& a, const Finding& b) {
    const auto sameFix = [](const Fix& x, const Fix& y) {
        return x.range == y.range && x.replacement == y.replacement && x.title == y.title;
    };
    const auto samePlace = [](const RelatedPlace& x, const RelatedPlace& y) {
        return x.range == y.range && x.message == y.message;
    };
    return a.check == b.check && a.severity == b.severity && a.message == b.message && a.range == b.range &&
           a.fix.has_value() == b.fix.has_value() && (!a.fix || sameFix(*a.fix, *b.fix)) && a.failsLoad == b.failsLoad &&
           std::equal(a.related.begin(), a.related.end(), b.related.begin(), b.related.end(), samePlace);
}

// Whether two lists of findings are the same once each is moved where it is now.
bool sameFindings(const std::vector<Finding>& a, const OffsetMap& aNow, const std::vector<Finding>& b,
                  const OffsetMap& bNow) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](const Finding& x, const Finding& y) { return sameFinding(moved(x, aNow), moved(y, bNow)); });
}

bool keepsPresets(const InspectOptions& options) {
    return options.unicodeText && !options.hostView && !options.valueSpans;
}

}  // namespace

std::size_t PresetSlice::toText(std::size_t offset) const {
    if (offset < prefixEnd) return offset;
    if (offset < prefixEnd + presetsLength) return offset - prefixEnd + presetsAt;
    return offset - prefixEnd - presetsLength + tailAt;
}

struct IncrementalInspector::Kept {
    std::string text;
    TextEncoding encoding = TextEncoding::utf8;
    std::size_t prefixEnd = 0;  // the first preset's start
    std::size_t tailBegin = 0;  // the list's end tag, where the last preset's part ends
    std::size_t tailCheckedAt = 0;
    CollectionFacts facts;      // the header's
    std::vector<Finding> prefixFindings, tailFindings;
    std::vector<LogRecord> prefixLog;
    std::vector<KeptPreset> presets;

    std::size_t endOf(std::size_t index) const {
        return index + 1 < presets.size() ? presets[index + 1].begin : tailBegin;
    }
    std::string sliceText(std::string_view current, std::size_t begin, std::size_t end, std::size_t tail) const {
        std::string slice;
        slice.reserve(prefixEnd + (end - begin) + (current.size() - tail));
        slice.append(current.substr(0, prefixEnd)).append(current.substr(begin, end - begin)).append(current.substr(tail));
        return slice;
    }
    Inspection combined(const LineIndex* lines) const;
};

// What a whole check of the kept text gives, from the kept parts.
Inspection IncrementalInspector::Kept::combined(const LineIndex* lines) const {
    Inspection out;
    out.text = text;
    out.encoding = encoding;
    out.parsed = true;
    out.lines = lines ? *lines : LineIndex(out.text);
    out.log = prefixLog;
    // First, as a whole check makes them first.
    FindingList document(out.findings);
    checkDocumentBytes(out.text, pugi::encoding_utf8, out.text, document);
    out.findings.insert(out.findings.end(), prefixFindings.begin(), prefixFindings.end());  // their places are written below
    for (std::size_t index = 0; index < presets.size(); ++index) {
        const KeptPreset& preset = presets[index];
        const std::size_t begin = preset.begin, checkedAt = preset.checkedAt;
        const MarkerRendering rendering{out.text, out.lines,
                                        [begin, checkedAt](std::size_t offset) { return offset - checkedAt + begin; },
                                        static_cast<int>(index) - preset.checkedIndex};
        for (const Finding& finding : preset.findings) out.findings.push_back(findingNow(finding, rendering));
        PresetOutline outline = preset.outline;
        shiftRange(outline.range, rendering.offsetNow);
        shiftRange(outline.nameRange, rendering.offsetNow);
        shiftRange(outline.idRange, rendering.offsetNow);
        outline.index = static_cast<int>(index);
        out.presets.push_back(std::move(outline));
        out.log.insert(out.log.end(), preset.log.begin(), preset.log.end());
    }
    const std::size_t tail = tailBegin, tailThen = tailCheckedAt;
    const MarkerRendering tailRendering{out.text, out.lines, [tail, tailThen](std::size_t offset) {
                                            return offset >= tailThen ? offset - tailThen + tail : offset;
                                        }};
    for (const Finding& finding : tailFindings) out.findings.push_back(findingNow(finding, tailRendering));
    CollectionFacts now = facts;
    now.listEnd = tailBegin;
    checkAcrossPresets(out, now);
    finishFindings(out);
    return out;
}

IncrementalInspector::IncrementalInspector(InspectOptions inspectOptions) : options(std::move(inspectOptions)) {}

IncrementalInspector::~IncrementalInspector() = default;

Inspection IncrementalInspector::inspect(std::string_view text, const LineIndex* lines) {
    lastReused = false;
    try {
        if (kept && tryAgain(text)) {
            lastReused = true;
            return kept->combined(lines);
        }
        return inspectWhole(text);
    } catch (...) {
        kept.reset();
        throw;
    }
}

// A text whose presets cannot be kept (XML that is not well-formed, a load that
// fails) leaves the presets of the last text that could: the change that repairs
// it is then, as a rule, one inside presets of that text.
Inspection IncrementalInspector::inspectWhole(std::string_view text) {
    RawInspection raw = inspectRaw(text, options);
    if (!keepsPresets(options) || !cuttable(raw, text.size())) return finishedInspection(std::move(raw));
    RawInspection cutCopy = raw;
    std::optional<Cut> cut = cutAtPresets(cutCopy, text.size());
    if (cut) {
        auto keeping = std::make_unique<Kept>();
        keeping->text = std::string(text);
        keeping->encoding = raw.inspection.encoding;
        keeping->prefixEnd = cut->presets.front().begin;
        keeping->tailBegin = keeping->tailCheckedAt = cut->listEnd;
        keeping->facts = raw.facts;
        keeping->prefixFindings = std::move(cut->before);
        keeping->tailFindings = std::move(cut->after);
        keeping->prefixLog = std::move(cut->beforeLog);
        keeping->presets = std::move(cut->presets);
        kept = std::move(keeping);
    }
    return finishedInspection(std::move(raw));
}

// The presets the change touched checked again, in a document without the
// others; false, with nothing changed, when the change is not known to be local.
bool IncrementalInspector::tryAgain(std::string_view text) {
    Kept& old = *kept;
    const std::size_t same = Text::commonPrefixLength(old.text, text);
    const std::size_t sameEnd = Text::commonSuffixLength(old.text, text, std::min(old.text.size(), text.size()) - same);
    const std::size_t changedEnd = old.text.size() - sameEnd;  // in the old text
    if (same == old.text.size() && same == text.size()) return true;
    if (same < old.prefixEnd || changedEnd > old.tailBegin) return false;
    // The presets whose parts the change is in or touches.
    const auto after = std::lower_bound(old.presets.begin(), old.presets.end(), same,
                                        [](const KeptPreset& preset, std::size_t offset) { return preset.begin < offset; });
    const std::size_t first = after == old.presets.begin() ? 0 : static_cast<std::size_t>(after - old.presets.begin()) - 1;
    std::size_t last = first;
    while (last + 1 < old.presets.size() && old.endOf(last) <= changedEnd) ++last;
    const std::size_t begin = old.presets[first].begin, end = old.endOf(last);
    const std::ptrdiff_t grown = static_cast<std::ptrdiff_t>(text.size()) - static_cast<std::ptrdiff_t>(old.text.size());
    const std::size_t newEnd = end + static_cast<std::size_t>(grown), newTail = old.tailBegin + static_cast<std::size_t>(grown);
    const std::string slice = old.sliceText(text, begin, newEnd, newTail);
    RawInspection raw = inspectRaw(slice, options);
    std::optional<Cut> cut = cutAtPresets(raw, slice.size());
    if (!cut || cut->presets.front().begin != old.prefixEnd || cut->listEnd != old.prefixEnd + (newEnd - begin)) {
        return false;
    }
    // The header's findings and the tail's, made again with the changed presets,
    // must be the kept ones: else they depend on the presets, and the text is checked whole.
    const std::size_t sliceTail = cut->listEnd, keptTail = old.tailCheckedAt;
    const OffsetMap asIs = [](std::size_t offset) { return offset; };
    const OffsetMap sliceNow = [sliceTail, newTail](std::size_t offset) {
        return offset >= sliceTail ? offset - sliceTail + newTail : offset;
    };
    const OffsetMap keptNow = [keptTail, newTail](std::size_t offset) {
        return offset >= keptTail ? offset - keptTail + newTail : offset;
    };
    if (!sameFindings(cut->before, asIs, old.prefixFindings, asIs) ||
        !sameFindings(cut->after, sliceNow, old.tailFindings, keptNow)) {
        return false;
    }
    for (KeptPreset& preset : cut->presets) preset.begin = preset.checkedAt - old.prefixEnd + begin;
    for (std::size_t index = last + 1; index < old.presets.size(); ++index) {
        old.presets[index].begin += static_cast<std::size_t>(grown);
    }
    const auto from = old.presets.begin() + static_cast<std::ptrdiff_t>(first);
    old.presets.erase(from, old.presets.begin() + static_cast<std::ptrdiff_t>(last + 1));
    old.presets.insert(old.presets.begin() + static_cast<std::ptrdiff_t>(first), std::make_move_iterator(cut->presets.begin()),
                       std::make_move_iterator(cut->presets.end()));
    old.tailBegin = newTail;
    old.text = std::string(text);
    return true;
}

std::optional<PresetSlice> IncrementalInspector::sliceAt(std::string_view text, std::size_t offset) const {
    if (!kept || kept->text != text) return std::nullopt;
    PresetSlice slice;
    slice.prefixEnd = kept->prefixEnd;
    slice.tailAt = kept->tailBegin;
    slice.presetsAt = kept->prefixEnd;
    const auto after = std::upper_bound(kept->presets.begin(), kept->presets.end(), offset,
                                        [](std::size_t at, const KeptPreset& preset) { return at < preset.begin; });
    if (after != kept->presets.begin() && offset < kept->tailBegin) {
        const std::size_t index = static_cast<std::size_t>(after - kept->presets.begin()) - 1;
        slice.presetsAt = kept->presets[index].begin;
        slice.presetsLength = kept->endOf(index) - slice.presetsAt;
        slice.firstIndex = static_cast<int>(index);
    }
    slice.text = kept->sliceText(text, slice.presetsAt, slice.presetsAt + slice.presetsLength, slice.tailAt);
    return slice;
}

}  // namespace Varnix::Inspection
