#include "engines/kept_presets.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "checks/document/document_checks.h"
#include "core/raw_inspection.h"
#include "placement/place_markers.h"
#include "registry/finding_list.h"

namespace Varnix::Inspection {

using OffsetMap = std::function<std::size_t(std::size_t)>;

// Where one preset's entries lie in its batch's lists.
struct EntryRange {
    std::size_t begin = 0, end = 0;
};

// One preset as it was checked.
struct CheckedPreset {
    std::size_t checkedAt = 0;  // where it began when it was checked
    int checkedIndex = 0;
    PresetOutline outline;      // its node, as checked
    EntryRange findings, values, log;
};

// The presets of one check, shared by every version of the text that keeps any
// of them; their findings (their places marked), values and records preset by
// preset, each preset's values in document order.
struct CheckedBatch {
    std::vector<CheckedPreset> presets;
    std::vector<Finding> findings;
    std::vector<ValueSpan> values;
    std::vector<LogRecord> log;
    std::vector<PresetView> host;  // with the host's view, by preset
};

struct KeptPreset {
    std::size_t begin = 0;  // where it begins now
    std::shared_ptr<const CheckedBatch> batch;
    std::size_t index = 0;  // in the batch
    const CheckedPreset& checks() const { return batch->presets[index]; }
};

// The parts outside the presets: what lies before the first preset, and from the
// list's end tag on, as checked.
struct OutsideParts {
    std::vector<Finding> findings;
    std::vector<ValueSpan> values;
};

struct KeptDocument {
    std::size_t textSize = 0;  // of the text it was kept for
    TextEncoding encoding = TextEncoding::utf8;
    std::size_t prefixEnd = 0;  // the first preset's start
    std::size_t tailBegin = 0;  // the list's end tag, where the last preset's part ends
    std::size_t tailCheckedAt = 0;
    CollectionFacts facts;      // the header's
    HeaderView header;
    std::shared_ptr<const OutsideParts> prefix, tail;
    std::vector<LogRecord> prefixLog;
    std::vector<KeptPreset> presets;

    std::size_t endOf(std::size_t index) const {
        return index + 1 < presets.size() ? presets[index + 1].begin : tailBegin;
    }
};

namespace {

// A load of a whole document cut at its presets. The findings of checks of the
// document's scope are in none of its parts: they are made again on the whole
// text (checkDocumentBytes).
struct Cut {
    OutsideParts before, after;  // before the first preset; from the list's end tag on
    std::vector<LogRecord> beforeLog;
    std::shared_ptr<CheckedBatch> batch;  // checkedAt: where each begins in the cut text
    std::size_t listEnd = 0;
};

template <typename Holds>
bool everyOffset(const Finding& finding, const Holds& holds) {
    bool all = holds(finding.range.begin) && holds(finding.range.end);
    if (finding.fix) all = all && holds(finding.fix->range.begin) && holds(finding.fix->range.end);
    for (const RelatedPlace& place : finding.related) all = all && holds(place.range.begin) && holds(place.range.end);
    const bool whole = forEachMarkedOffset(finding.message, [&](std::size_t offset) { all = all && holds(offset); });
    return all && whole;
}

// Presets are kept only when the walk of a well-formed document in UTF-8 ended
// with every preset an element and nothing that fails the load.
bool cuttable(const RawInspection& raw, std::size_t bytes, const InspectOptions& options) {
    const Inspection& inspection = raw.inspection;
    if (inspection.encoding != TextEncoding::utf8 || inspection.text.size() != bytes || !inspection.parsed || !inspection.loaded() || !raw.facts.walked) return false;
    if (inspection.presets.empty() || raw.facts.presetLogStarts.size() != inspection.presets.size()) return false;
    if (options.hostView && inspection.hostPresets.size() != inspection.presets.size()) return false;
    for (std::size_t index = 0; index < inspection.presets.size(); ++index) {
        const std::size_t begin = inspection.presets[index].range.begin;
        if (index > 0 && begin <= inspection.presets[index - 1].range.begin) return false;
        if (begin >= raw.facts.listEnd) return false;
    }
    return std::none_of(inspection.findings.begin(), inspection.findings.end(), [](const Finding& finding) {
        return finding.failsLoad || finding.check == CheckId::emptyPreset;
    });
}

// The preset whose part holds `at` (at or after the first preset's start).
template <typename Presets, typename BeginOf>
std::size_t ownerOf(const Presets& presets, std::size_t at, BeginOf beginOf) {
    const auto after = std::upper_bound(presets.begin(), presets.end(), at,
                                        [&beginOf](std::size_t offset, const auto& preset) { return offset < beginOf(preset); });
    return static_cast<std::size_t>(after - presets.begin()) - 1;
}

// Where the cut puts a finding or value: outside every part, before or after the
// presets, or in a preset's part.
constexpr std::size_t kNowhere = static_cast<std::size_t>(-1), kBefore = kNowhere - 1, kAfter = kNowhere - 2;

// The entries of `from` with a preset for owner copied preset by preset into
// `to` (each preset's in the order they came), their ranges written by `rangeOf`;
// the others to `before` and `after`.
template <typename Entry, typename RangeOf>
void sortedByOwner(const std::vector<Entry>& from, const std::vector<std::size_t>& owners, std::size_t presets,
                   std::vector<Entry>& to, std::vector<Entry>& before, std::vector<Entry>& after, RangeOf rangeOf) {
    std::vector<std::size_t> next(presets + 1, 0);
    for (const std::size_t owner : owners) {
        if (owner < presets) ++next[owner + 1];
    }
    for (std::size_t at = 1; at <= presets; ++at) next[at] += next[at - 1];
    for (std::size_t preset = 0; preset < presets; ++preset) rangeOf(preset) = {next[preset], next[preset + 1]};
    to.resize(next[presets]);
    for (std::size_t index = 0; index < from.size(); ++index) {
        const std::size_t owner = owners[index];
        if (owner < presets) {
            to[next[owner]++] = from[index];
        } else if (owner == kBefore) {
            before.push_back(from[index]);
        } else if (owner == kAfter) {
            after.push_back(from[index]);
        }
    }
}

// Values by where each begins, those at one place in the order they came: a
// preset's few values by insertion, without the buffer a merge sort takes.
template <typename Iterator>
void inDocumentOrder(Iterator begin, Iterator end) {
    const auto byBegin = [](const ValueSpan& a, const ValueSpan& b) { return a.range.begin < b.range.begin; };
    if (end - begin > 64) {
        std::stable_sort(begin, end, byBegin);
        return;
    }
    for (Iterator next = begin; next != end; ++next) {
        for (Iterator at = next; at != begin && byBegin(*at, *(at - 1)); --at) std::iter_swap(at, at - 1);
    }
}

// Of a cuttable inspection: every finding and value goes to the part its start
// is in, and must lie there whole; one of the header's scope must be outside the
// presets.
std::optional<Cut> cutAtPresets(const RawInspection& raw, const InspectOptions& options) {
    const Inspection& inspection = raw.inspection;
    Cut cut;
    cut.listEnd = raw.facts.listEnd;
    cut.batch = std::make_shared<CheckedBatch>();
    CheckedBatch& batch = *cut.batch;
    const std::vector<std::size_t>& logStarts = raw.facts.presetLogStarts;
    cut.beforeLog.assign(inspection.log.begin(), inspection.log.begin() + static_cast<std::ptrdiff_t>(logStarts[0]));
    batch.log.assign(inspection.log.begin() + static_cast<std::ptrdiff_t>(logStarts[0]), inspection.log.end());
    batch.presets.reserve(inspection.presets.size());
    for (std::size_t index = 0; index < inspection.presets.size(); ++index) {
        CheckedPreset preset;
        preset.checkedAt = inspection.presets[index].range.begin;
        preset.checkedIndex = static_cast<int>(index);
        preset.outline = inspection.presets[index];
        const std::size_t logEnd = index + 1 < logStarts.size() ? logStarts[index + 1] : inspection.log.size();
        preset.log = {logStarts[index] - logStarts[0], logEnd - logStarts[0]};
        batch.presets.push_back(std::move(preset));
    }
    if (options.hostView) batch.host = inspection.hostPresets;
    const std::size_t first = batch.presets.front().checkedAt;
    const auto beginOf = [](const CheckedPreset& preset) { return preset.checkedAt; };
    const auto partEnd = [&batch, &cut](std::size_t owner) {
        return owner + 1 < batch.presets.size() ? batch.presets[owner + 1].checkedAt : cut.listEnd;
    };
    std::vector<std::size_t> owners;
    owners.reserve(inspection.findings.size());
    for (const Finding& finding : inspection.findings) {
        const CheckScope scope = checkInfo(finding.check).scope;
        if (scope == CheckScope::acrossPresets) return std::nullopt;  // made after the load, never in a raw one
        const std::size_t at = finding.range.begin;
        if (scope == CheckScope::document) {
            owners.push_back(kNowhere);
        } else if (at < first) {
            if (!everyOffset(finding, [&](std::size_t offset) { return offset <= first; })) return std::nullopt;
            owners.push_back(kBefore);
        } else if (at >= cut.listEnd) {
            const auto inTail = [&](std::size_t offset) { return offset <= first || offset >= cut.listEnd; };
            if (!everyOffset(finding, inTail)) return std::nullopt;
            owners.push_back(kAfter);
        } else {
            if (scope == CheckScope::header) return std::nullopt;
            const std::size_t owner = ownerOf(batch.presets, at, beginOf);
            const std::size_t begin = batch.presets[owner].checkedAt, end = partEnd(owner);
            if (!everyOffset(finding, [&](std::size_t offset) { return offset >= begin && offset <= end; })) return std::nullopt;
            owners.push_back(owner);
        }
    }
    sortedByOwner(inspection.findings, owners, batch.presets.size(), batch.findings, cut.before.findings,
                  cut.after.findings, [&batch](std::size_t preset) -> EntryRange& { return batch.presets[preset].findings; });
    owners.clear();
    owners.reserve(inspection.values.size());
    for (const ValueSpan& value : inspection.values) {
        const std::size_t at = value.range.begin;
        if (at < first || at >= cut.listEnd) {
            if (value.presetIndex != -1 || (at < first && value.range.end > first)) return std::nullopt;
            owners.push_back(at < first ? kBefore : kAfter);
            continue;
        }
        // A value belongs to the preset its index names, and lies in its part.
        const auto owner = static_cast<std::size_t>(value.presetIndex);
        if (value.presetIndex < 0 || owner >= batch.presets.size() || at < batch.presets[owner].checkedAt ||
            value.range.end > partEnd(owner)) {
            return std::nullopt;
        }
        owners.push_back(owner);
    }
    sortedByOwner(inspection.values, owners, batch.presets.size(), batch.values, cut.before.values, cut.after.values,
                  [&batch](std::size_t preset) -> EntryRange& { return batch.presets[preset].values; });
    // Each part's values in document order, as a whole check puts them, so that
    // the parts put together are in order.
    inDocumentOrder(cut.before.values.begin(), cut.before.values.end());
    inDocumentOrder(cut.after.values.begin(), cut.after.values.end());
    for (const CheckedPreset& preset : batch.presets) {
        const auto begin = batch.values.begin() + static_cast<std::ptrdiff_t>(preset.values.begin);
        const auto end = batch.values.begin() + static_cast<std::ptrdiff_t>(preset.values.end);
        inDocumentOrder(begin, end);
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

bool sameValue(const ValueSpan& a, const ValueSpan& b) {
    return a.range == b.range && a.hostValue == b.hostValue && a.presetIndex == b.presetIndex && a.digest == b.digest &&
           std::string_view(a.key) == std::string_view(b.key) && a.place == b.place && a.written == b.written;
}

// Whether two parts outside the presets are the same once each is moved where it is now.
bool sameOutside(const OutsideParts& a, const OffsetMap& aNow, const OutsideParts& b, const OffsetMap& bNow) {
    const auto sameMoved = [&](const ValueSpan& x, const ValueSpan& y) {
        ValueSpan movedX = x, movedY = y;
        shiftRange(movedX.range, aNow);
        shiftRange(movedY.range, bNow);
        return sameValue(movedX, movedY);
    };
    return std::equal(a.findings.begin(), a.findings.end(), b.findings.begin(), b.findings.end(),
                      [&](const Finding& x, const Finding& y) { return sameFinding(moved(x, aNow), moved(y, bNow)); }) &&
           std::equal(a.values.begin(), a.values.end(), b.values.begin(), b.values.end(), sameMoved);
}

bool sameHeader(const HeaderView& a, const HeaderView& b) {
    return a.version == b.version && a.categories == b.categories && a.defaultCategory == b.defaultCategory &&
           a.defaultPreset == b.defaultPreset;
}

// The kept document of a whole check that can be cut (cuttable).
std::shared_ptr<const KeptDocument> keptOf(std::string_view text, const RawInspection& raw, const InspectOptions& options) {
    std::optional<Cut> cut = cutAtPresets(raw, options);
    if (!cut) return nullptr;
    const Inspection& from = raw.inspection;
    auto kept = std::make_shared<KeptDocument>();
    kept->textSize = text.size();
    kept->encoding = from.encoding;
    kept->prefixEnd = cut->batch->presets.front().checkedAt;
    kept->tailBegin = kept->tailCheckedAt = cut->listEnd;
    kept->facts = raw.facts;
    kept->header = from.header;
    kept->prefix = std::make_shared<const OutsideParts>(std::move(cut->before));
    kept->tail = std::make_shared<const OutsideParts>(std::move(cut->after));
    kept->prefixLog = std::move(cut->beforeLog);
    kept->presets.reserve(cut->batch->presets.size());
    for (std::size_t index = 0; index < cut->batch->presets.size(); ++index) {
        kept->presets.push_back({cut->batch->presets[index].checkedAt, cut->batch, index});
    }
    return kept;
}

// The presets one stretch of edits touches, and the stretch before and after them.
struct Stretch {
    std::size_t first = 0, last = 0;  // presets, by index in the kept document
    std::size_t oldBegin = 0, oldEnd = 0;
    long long grown = 0;  // the edits' change of length inside it
    long long shiftBefore = 0;  // the edits' change of length before it
};

long long lengthChange(const TextEdit& edit) {
    return static_cast<long long>(edit.replacement.size()) - static_cast<long long>(edit.range.end - edit.range.begin);
}

// The stretches of whole presets' parts the edits touch, each as few as can be:
// an edit touches the preset whose part holds its start (an insertion at a
// preset's start goes to the end of the part before) up to the one whose part
// holds its end. Stretches that meet are one. None when an edit reaches outside
// the presets.
std::optional<std::vector<Stretch>> stretchesOf(const KeptDocument& kept, const std::vector<TextEdit>& edits) {
    std::vector<Stretch> stretches;
    const auto beginsBefore = [&kept](std::size_t offset) {
        // The number of presets that begin before `offset`.
        return static_cast<std::size_t>(std::lower_bound(kept.presets.begin(), kept.presets.end(), offset,
                                                         [](const KeptPreset& preset, std::size_t at) { return preset.begin < at; }) -
                                        kept.presets.begin());
    };
    long long shift = 0;
    std::size_t editedTo = 0;
    for (const TextEdit& edit : edits) {
        if (edit.range.begin < std::max(kept.prefixEnd, editedTo) || edit.range.end > kept.tailBegin ||
            edit.range.end < edit.range.begin) {
            return std::nullopt;
        }
        editedTo = edit.range.end;
        const std::size_t first = edit.range.begin == kept.prefixEnd ? 0 : beginsBefore(edit.range.begin) - 1;
        const std::size_t last = std::max(first, beginsBefore(edit.range.end) - (edit.range.end > kept.prefixEnd ? 1 : 0));
        if (!stretches.empty() && first <= stretches.back().last + 1) {
            Stretch& joined = stretches.back();
            joined.last = std::max(joined.last, last);
            joined.grown += lengthChange(edit);
        } else {
            stretches.push_back({first, last, 0, 0, lengthChange(edit), shift});
        }
        shift += lengthChange(edit);
    }
    for (Stretch& stretch : stretches) {
        stretch.oldBegin = kept.presets[stretch.first].begin;
        stretch.oldEnd = kept.endOf(stretch.last);
    }
    return stretches;
}

std::size_t plus(std::size_t offset, long long change) {
    return static_cast<std::size_t>(static_cast<long long>(offset) + change);
}

// The cut of a check of `slice`, the slice gone once it is made; none when the
// slice cannot be cut or, with the host's view, its header is not `header`.
std::optional<Cut> slicedCut(std::string slice, const HeaderView& header, const InspectOptions& options) {
    const RawInspection raw = inspectRaw(slice, options);
    if (!cuttable(raw, slice.size(), options)) return std::nullopt;
    if (options.hostView && !sameHeader(raw.inspection.header, header)) return std::nullopt;
    return cutAtPresets(raw, options);
}

}  // namespace

InspectedText checkedWhole(std::string_view text, const InspectOptions& options) {
    RawInspection raw = inspectRaw(text, options);
    std::shared_ptr<const KeptDocument> kept = cuttable(raw, text.size(), options) ? keptOf(text, raw, options) : nullptr;
    return {finishedInspection(std::move(raw)), std::move(kept)};
}

std::optional<InspectedText> checkedAfterEdits(const KeptDocument& old, std::string_view text,
                                                 const std::vector<TextEdit>& edits, const InspectOptions& options,
                                                 const LineIndex* lines) {
    if (edits.empty()) {
        if (text.size() != old.textSize) return std::nullopt;
        return InspectedText{keptInspection(old, text, lines), std::make_shared<const KeptDocument>(old)};
    }
    const std::optional<std::vector<Stretch>> stretches = stretchesOf(old, edits);
    if (!stretches) return std::nullopt;
    long long grownAll = 0;
    for (const TextEdit& edit : edits) grownAll += lengthChange(edit);
    if (plus(old.textSize, grownAll) != text.size()) return std::nullopt;
    const std::size_t newTail = plus(old.tailBegin, grownAll);
    // The start, each stretch as it is now, the end; where each stretch begins in it.
    std::string slice(text.substr(0, old.prefixEnd));
    std::vector<std::size_t> sliceBegins;
    for (const Stretch& stretch : *stretches) {
        sliceBegins.push_back(slice.size());
        const std::size_t begin = plus(stretch.oldBegin, stretch.shiftBefore);
        slice.append(text.substr(begin, plus(stretch.oldEnd - stretch.oldBegin, stretch.grown)));
    }
    const std::size_t sliceTail = slice.size();
    slice.append(text.substr(newTail));
    std::optional<Cut> cut = slicedCut(std::move(slice), old.header, options);
    if (!cut || cut->batch->presets.front().checkedAt != old.prefixEnd || cut->listEnd != sliceTail) return std::nullopt;
    const std::shared_ptr<const CheckedBatch> batch = cut->batch;
    const std::vector<CheckedPreset>& again = batch->presets;
    // The header's findings and the tail's, made again with the changed presets,
    // must be the kept ones: else they depend on the presets, and the text is checked whole.
    const std::size_t keptTail = old.tailCheckedAt;
    const OffsetMap asIs = [](std::size_t offset) { return offset; };
    const OffsetMap sliceNow = [sliceTail, newTail](std::size_t offset) {
        return offset >= sliceTail ? offset - sliceTail + newTail : offset;
    };
    const OffsetMap keptNow = [keptTail, newTail](std::size_t offset) {
        return offset >= keptTail ? offset - keptTail + newTail : offset;
    };
    if (!sameOutside(cut->before, asIs, *old.prefix, asIs) || !sameOutside(cut->after, sliceNow, *old.tail, keptNow)) {
        return std::nullopt;
    }
    // Each stretch must begin with one of the presets checked again, which then
    // go where the stretch is now.
    auto kept = std::make_shared<KeptDocument>();
    kept->textSize = text.size();
    kept->encoding = old.encoding;
    kept->prefixEnd = old.prefixEnd;
    kept->tailBegin = newTail;
    kept->tailCheckedAt = old.tailCheckedAt;
    kept->facts = old.facts;
    kept->header = old.header;
    kept->prefix = old.prefix;
    kept->tail = old.tail;
    kept->prefixLog = old.prefixLog;
    kept->presets.reserve(old.presets.size() + again.size());
    std::size_t next = 0;  // of the kept presets
    std::size_t checked = 0;  // of the presets checked again
    long long shift = 0;
    for (std::size_t at = 0; at < stretches->size(); ++at) {
        const Stretch& stretch = (*stretches)[at];
        for (; next < stretch.first; ++next) {
            kept->presets.push_back({plus(old.presets[next].begin, shift), old.presets[next].batch, old.presets[next].index});
        }
        const std::size_t sliceBegin = sliceBegins[at];
        const std::size_t sliceEnd = at + 1 < sliceBegins.size() ? sliceBegins[at + 1] : sliceTail;
        if (sliceBegin < sliceEnd && (checked == again.size() || again[checked].checkedAt != sliceBegin)) {
            return std::nullopt;
        }
        const std::size_t nowBegin = plus(stretch.oldBegin, stretch.shiftBefore);
        for (; checked < again.size() && again[checked].checkedAt < sliceEnd; ++checked) {
            kept->presets.push_back({again[checked].checkedAt - sliceBegin + nowBegin, batch, checked});
        }
        next = stretch.last + 1;
        shift = stretch.shiftBefore + stretch.grown;
    }
    for (; next < old.presets.size(); ++next) {
        kept->presets.push_back({plus(old.presets[next].begin, shift), old.presets[next].batch, old.presets[next].index});
    }
    Inspection inspection = keptInspection(*kept, text, lines);
    return InspectedText{std::move(inspection), std::move(kept)};
}

Inspection keptInspection(const KeptDocument& kept, std::string_view text, const LineIndex* lines) {
    Inspection out;
    out.text = std::string(text);
    out.encoding = kept.encoding;
    out.parsed = true;
    out.header = kept.header;
    out.lines = lines ? *lines : LineIndex(out.text);
    out.log = kept.prefixLog;
    std::size_t findings = kept.prefix->findings.size() + kept.tail->findings.size();
    std::size_t values = kept.prefix->values.size() + kept.tail->values.size();
    for (const KeptPreset& preset : kept.presets) {
        findings += preset.checks().findings.end - preset.checks().findings.begin;
        values += preset.checks().values.end - preset.checks().values.begin;
    }
    out.findings.reserve(findings);
    out.values.reserve(values);
    out.presets.reserve(kept.presets.size());
    // First, as a whole check makes them first.
    FindingList document(out.findings);
    checkDocumentBytes(out.text, pugi::encoding_utf8, out.text, document);
    out.findings.insert(out.findings.end(), kept.prefix->findings.begin(), kept.prefix->findings.end());  // their places are written below
    out.values.insert(out.values.end(), kept.prefix->values.begin(), kept.prefix->values.end());
    for (std::size_t index = 0; index < kept.presets.size(); ++index) {
        const CheckedBatch& batch = *kept.presets[index].batch;
        const CheckedPreset& preset = kept.presets[index].checks();
        const std::size_t begin = kept.presets[index].begin, checkedAt = preset.checkedAt;
        const MarkerRendering rendering{out.text, out.lines,
                                        [begin, checkedAt](std::size_t offset) { return offset - checkedAt + begin; },
                                        static_cast<int>(index) - preset.checkedIndex};
        for (std::size_t at = preset.findings.begin; at < preset.findings.end; ++at) {
            out.findings.push_back(findingNow(batch.findings[at], rendering));
        }
        for (std::size_t at = preset.values.begin; at < preset.values.end; ++at) {
            ValueSpan now = batch.values[at];
            shiftRange(now.range, rendering.offsetNow);
            now.presetIndex = static_cast<int>(index);
            out.values.push_back(std::move(now));
        }
        PresetOutline outline = preset.outline;
        shiftRange(outline.range, rendering.offsetNow);
        shiftRange(outline.nameRange, rendering.offsetNow);
        shiftRange(outline.idRange, rendering.offsetNow);
        outline.index = static_cast<int>(index);
        out.presets.push_back(std::move(outline));
        out.log.insert(out.log.end(), batch.log.begin() + static_cast<std::ptrdiff_t>(preset.log.begin),
                       batch.log.begin() + static_cast<std::ptrdiff_t>(preset.log.end));
        if (!batch.host.empty()) out.hostPresets.push_back(batch.host[kept.presets[index].index]);
    }
    const std::size_t tail = kept.tailBegin, tailThen = kept.tailCheckedAt;
    const MarkerRendering tailRendering{out.text, out.lines, [tail, tailThen](std::size_t offset) {
                                            return offset >= tailThen ? offset - tailThen + tail : offset;
                                        }};
    for (const Finding& finding : kept.tail->findings) out.findings.push_back(findingNow(finding, tailRendering));
    for (const ValueSpan& value : kept.tail->values) {
        ValueSpan now = value;
        shiftRange(now.range, tailRendering.offsetNow);
        out.values.push_back(std::move(now));
    }
    CollectionFacts now = kept.facts;
    now.listEnd = kept.tailBegin;
    checkAcrossPresets(out, now);
    finishFindings(out);
    return out;
}

std::size_t keptPrefixEnd(const KeptDocument& kept) noexcept { return kept.prefixEnd; }
std::size_t keptTailBegin(const KeptDocument& kept) noexcept { return kept.tailBegin; }

PresetSlice keptSliceAt(const KeptDocument& kept, std::string_view text, std::size_t offset) {
    PresetSlice slice;
    slice.prefixEnd = kept.prefixEnd;
    slice.tailAt = kept.tailBegin;
    slice.presetsAt = kept.prefixEnd;
    if (offset >= kept.prefixEnd && offset < kept.tailBegin) {
        const std::size_t index = ownerOf(kept.presets, offset, [](const KeptPreset& preset) { return preset.begin; });
        slice.presetsAt = kept.presets[index].begin;
        slice.presetsLength = kept.endOf(index) - slice.presetsAt;
        slice.firstIndex = static_cast<int>(index);
    }
    slice.text.reserve(kept.prefixEnd + slice.presetsLength + (text.size() - kept.tailBegin));
    slice.text.append(text.substr(0, kept.prefixEnd))
        .append(text.substr(slice.presetsAt, slice.presetsLength))
        .append(text.substr(kept.tailBegin));
    return slice;
}

}  // namespace Varnix::Inspection
