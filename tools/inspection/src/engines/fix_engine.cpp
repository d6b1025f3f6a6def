#include "varnix_inspection/fix_engine.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engines/edit_composition.h"
#include "engines/kept_presets.h"
#include "placement/source_encoding.h"

namespace Varnix::Inspection {
namespace {

bool overlaps(TextRange a, TextRange b) {
    if (a.begin == a.end || b.begin == b.end) return a.begin == b.begin;  // two insertions at one place
    return a.begin < b.end && b.begin < a.end;
}

// The values' indexes grouped by preset (the header's first), each preset's in
// document order, by a counting sort. `groupEnds`: where each group ends.
std::vector<std::size_t> indexesByPreset(const std::vector<ValueSpan>& values, std::vector<std::size_t>& groupEnds) {
    std::vector<std::size_t> order(values.size());
    int most = -1;
    for (const ValueSpan& span : values) most = std::max(most, span.presetIndex);
    const auto group = [](const ValueSpan& span) { return static_cast<std::size_t>(std::max(span.presetIndex, -1) + 1); };
    groupEnds.assign(static_cast<std::size_t>(most) + 2, 0);
    for (const ValueSpan& span : values) ++groupEnds[group(span)];
    for (std::size_t at = 1; at < groupEnds.size(); ++at) groupEnds[at] += groupEnds[at - 1];
    std::vector<std::size_t> next(groupEnds.size(), 0);
    for (std::size_t at = 1; at < groupEnds.size(); ++at) next[at] = groupEnds[at - 1];
    for (std::size_t index = 0; index < values.size(); ++index) order[next[group(values[index])]++] = index;
    return order;
}

// The keys a preset's values wrote, as a sweep from its last value meets them:
// a preset writes few distinct keys, so they are a short list, and a 64-bit
// mask of their signatures tells most new keys without looking through it.
class SeenKeys {
public:
    void clear() {
        signatures = 0;
        keys.clear();
    }
    // Whether `key` of `place` was not seen before; it is seen from now on.
    bool firstTime(HostPlace place, std::string_view key) {
        const auto front = key.empty() ? 0u : static_cast<unsigned char>(key.front());
        const auto back = key.empty() ? 0u : static_cast<unsigned char>(key.back());
        const std::uint64_t bit = std::uint64_t{1}
                                  << ((static_cast<unsigned>(place) * 31u + key.size() * 7u + front + back * 3u) % 64u);
        const std::pair<HostPlace, std::string_view> entry(place, key);
        if ((signatures & bit) != 0 && std::find(keys.begin(), keys.end(), entry) != keys.end()) return false;
        signatures |= bit;
        keys.push_back(entry);
        return true;
    }

private:
    std::uint64_t signatures = 0;
    std::vector<std::pair<HostPlace, std::string_view>> keys;
};

// Whether each value span is the one the host keeps for its key of its place:
// written, and not written again by a later value of its preset (a later Stream
// of the same kind replaces the item). Each preset's values from its last.
std::vector<bool> keptByHost(const Inspection& inspection) {
    const std::vector<ValueSpan>& values = inspection.values;
    const auto byPreset = [](const ValueSpan& a, const ValueSpan& b) { return a.presetIndex < b.presetIndex; };
    if (std::is_sorted(values.begin(), values.end(), byPreset)) {
        // Each preset's values follow each other, as in document order: one sweep from the last.
        std::vector<bool> kept(values.size(), false);
        SeenKeys seen;
        for (std::size_t at = values.size(); at-- > 0;) {
            const ValueSpan& span = values[at];
            if (at + 1 < values.size() && values[at + 1].presetIndex != span.presetIndex) seen.clear();
            if (span.written && seen.firstTime(span.place, span.key)) kept[at] = true;
        }
        return kept;
    }
    std::vector<std::size_t> groupEnds;
    const std::vector<std::size_t> order = indexesByPreset(values, groupEnds);
    std::vector<bool> kept(values.size(), false);
    SeenKeys seen;  // of the preset at hand
    std::size_t groupBegin = 0;
    for (const std::size_t groupEnd : groupEnds) {
        seen.clear();
        for (std::size_t at = groupEnd; at-- > groupBegin;) {
            const ValueSpan& span = values[order[at]];
            if (span.written && seen.firstTime(span.place, span.key)) kept[order[at]] = true;
        }
        groupBegin = groupEnd;
    }
    return kept;
}

struct OutsideValue {
    std::uint64_t digest;
    bool kept;  // what the host ends with for its key, not replaced by a later value
    bool operator==(const OutsideValue& other) const { return digest == other.digest && kept == other.kept; }
};

// The host values outside the edited ranges, in document order, one at a time.
// A value in or right beside an edited range is the one the edit is about (the
// "128" before a comment that cuts it). Values and ranges are both in text
// order: one sweep. A value that stays the same but is replaced in the host's
// dictionary by one the edit uncovers (a renamed second Stream's Bitrate)
// counts as changed.
class ValuesOutside {
public:
    ValuesOutside(const Inspection& inspection, const std::vector<TextRange>& editedRanges)
        : values(inspection.values), kept(keptByHost(inspection)), edited(editedRanges) {}

    // The next value outside the edited ranges; none after the last.
    std::optional<OutsideValue> next() {
        for (; index < values.size(); ++index) {
            const ValueSpan& span = values[index];
            while (nextEdit < edited.size() && edited[nextEdit].end < span.range.begin) ++nextEdit;
            const bool touched = nextEdit < edited.size() && edited[nextEdit].begin <= span.range.end;
            if (!touched) {
                const OutsideValue value{span.digest, kept[index]};
                ++index;
                return value;
            }
        }
        return std::nullopt;
    }

private:
    const std::vector<ValueSpan>& values;
    const std::vector<bool> kept;
    const std::vector<TextRange>& edited;
    std::size_t index = 0, nextEdit = 0;
};

bool sameValuesOutside(const Inspection& before, const std::vector<TextRange>& oldRanges, const Inspection& after,
                       const std::vector<TextRange>& newRanges) {
    ValuesOutside was(before, oldRanges), now(after, newRanges);
    for (;;) {
        const std::optional<OutsideValue> a = was.next(), b = now.next();
        if (!(a == b)) return false;
        if (!a) return true;
    }
}

using CheckCounts = std::map<std::string, long long>;

// The findings of each check. What a renamed element or attribute holds is
// reported before the fix too (revealed_findings.h), so a rename adds none there.
// A suppression that silences nothing once a fix removed what it silenced is no
// new mistake.
CheckCounts countByCheck(const Inspection& inspection) {
    CheckCounts counts;
    for (const Finding& finding : inspection.findings) {
        if (finding.check != CheckId::unusedSuppression) ++counts[checkName(finding.check)];
    }
    return counts;
}

// Where offsets of the text before `edits` (in text order, not overlapping) are
// after them, each by a binary search: an offset inside an edit goes to the
// edit's end.
class MovedOffsets {
public:
    explicit MovedOffsets(const std::vector<TextEdit>& textEdits) : edits(textEdits) {
        long long shift = 0;
        for (const TextEdit& edit : edits) {
            shift += static_cast<long long>(edit.replacement.size()) -
                     static_cast<long long>(edit.range.end - edit.range.begin);
            shiftAfter.push_back(shift);
        }
    }
    std::size_t operator()(std::size_t offset) const {
        const auto after = std::lower_bound(edits.begin(), edits.end(), offset,
                                            [](const TextEdit& edit, std::size_t at) { return edit.range.begin < at; });
        if (after == edits.begin()) return offset;
        const auto last = static_cast<std::size_t>(after - edits.begin()) - 1;  // the last edit that begins before it
        const std::size_t from = std::max(offset, edits[last].range.end);
        return static_cast<std::size_t>(static_cast<long long>(from) + shiftAfter[last]);
    }

private:
    const std::vector<TextEdit>& edits;
    std::vector<long long> shiftAfter;  // the change of length of each edit and those before it
};

// Why the fixed document is worse than the one before; empty when it is not.
// `allowed`: how many findings of each check the fixed document may have, by the
// checks' names, so the first check named is the same on every build. The
// host values are compared whatever checks are on: a check turned off or
// suppressed hides no change of what the host gets.
std::string regression(const Inspection& before, const Inspection& after, CheckCounts allowed,
                       const std::vector<const Finding*>& fixed, const std::vector<TextEdit>& edits) {
    if (before.parsed && !after.parsed) return "it would make the document malformed";
    // Each edited range, before and after: the edits before it moved it by their change of length.
    std::vector<TextRange> oldRanges, newRanges;
    long long shift = 0;
    for (const TextEdit& edit : edits) {
        oldRanges.push_back(edit.range);
        const auto begin = static_cast<std::size_t>(static_cast<long long>(edit.range.begin) + shift);
        newRanges.push_back({begin, begin + edit.replacement.size()});
        shift += static_cast<long long>(edit.replacement.size()) - static_cast<long long>(edit.range.end - edit.range.begin);
    }
    // The values each fix is about, besides its range: at their place before, and
    // moved by the edits before them after.
    const MovedOffsets moved(edits);
    for (const Finding* finding : fixed) {
        const TextRange about = finding->fix->about;
        if (about.begin == about.end) continue;
        oldRanges.push_back(about);
        newRanges.push_back({moved(about.begin), moved(about.end)});
    }
    const auto byBegin = [](TextRange a, TextRange b) { return a.begin < b.begin; };
    std::sort(oldRanges.begin(), oldRanges.end(), byBegin);
    std::sort(newRanges.begin(), newRanges.end(), byBegin);
    if (!sameValuesOutside(before, oldRanges, after, newRanges)) {
        return "it would change a value the host gets elsewhere";
    }
    for (const Finding* finding : fixed) --allowed[checkName(finding->check)];
    for (const auto& [check, count] : countByCheck(after)) {
        if (count > allowed[check]) return "it would add a finding [" + check + "]";
    }
    return {};
}

FixNotice noticeOf(const Inspection& inspection, const Finding& finding, std::string reason = {}) {
    return {finding.check, finding.fix->title, inspection.position(finding.range.begin), std::move(reason)};
}

// A document's bytes and its inspection. Bytes that are their UTF-8 text, as
// most files' are, are held once, as the text.
class Document {
public:
    Document(std::string documentBytes, Inspection checked, std::shared_ptr<const KeptDocument> keptPresets)
        : inspection(std::move(checked)), kept(std::move(keptPresets)) {
        bytesAreText = documentBytes == inspection.text;
        if (!bytesAreText) ownBytes = std::move(documentBytes);
    }

    const std::string& bytes() const { return bytesAreText ? inspection.text : ownBytes; }
    std::string takenBytes() { return bytesAreText ? inspection.text : std::move(ownBytes); }

    Inspection inspection;
    std::shared_ptr<const KeptDocument> kept;  // its presets as checked; null when they cannot be kept

private:
    std::string ownBytes;
    bool bytesAreText = false;
};

Document configured(std::string bytes, InspectedText checked, const FixOptions& options) {
    if (options.configuration) applyConfiguration(*options.configuration, checked.inspection);
    return Document(std::move(bytes), std::move(checked.inspection), std::move(checked.kept));
}

Document inspected(std::string bytes, const FixOptions& options) {
    InspectedText checked = checkedWhole(bytes, options.inspect);
    return configured(std::move(bytes), std::move(checked), options);
}

// `before` with `edits` of its bytes applied: the presets no edit touches are not
// checked again when they can be kept.
Document inspectedAfter(const Document& before, std::string bytes, const std::vector<TextEdit>& edits,
                        const FixOptions& options) {
    if (before.kept) {
        // The kept document's text is its bytes: the line index is edited with them.
        std::vector<LineEdit> lineEdits;
        lineEdits.reserve(edits.size());
        for (const TextEdit& edit : edits) {
            lineEdits.push_back({edit.range.begin, edit.range.end - edit.range.begin, edit.replacement.size()});
        }
        const LineIndex lines = before.inspection.lines.edited(bytes, lineEdits);
        std::optional<InspectedText> again = checkedAfterEdits(*before.kept, bytes, edits, options.inspect, &lines);
        if (again) return configured(std::move(bytes), std::move(*again), options);
    }
    return inspected(std::move(bytes), options);
}

// The fixed bytes, and each fix as an edit of the bytes before.
struct WrittenFixes {
    std::string bytes;
    std::vector<TextEdit> edits;
};

// `fixes` written into the bytes of `document`; none when one cannot be written
// in the document's encoding (`unwritable` names it).
std::optional<WrittenFixes> writtenBytes(const Document& document, const std::vector<const Finding*>& fixes,
                                         const Finding** unwritable) {
    const SourceBytes source(document.bytes(), document.inspection);
    // A fix that writes the file in UTF-8 covers every byte outside ASCII: the
    // others of its pass are written in UTF-8 too.
    const bool inUtf8 =
        std::any_of(fixes.begin(), fixes.end(), [](const Finding* finding) { return finding->fix->writesUtf8; });
    WrittenFixes out;
    std::size_t copied = 0;
    for (const Finding* finding : fixes) {
        std::optional<std::string> replacement =
            inUtf8 ? std::optional<std::string>(finding->fix->replacement) : source.encoded(finding->fix->replacement);
        if (!replacement) {
            *unwritable = finding;
            return std::nullopt;
        }
        const std::size_t begin = source.byteOffset(finding->fix->range.begin);
        out.bytes.append(document.bytes(), copied, begin - copied);
        out.bytes += *replacement;
        copied = source.byteEnd(finding->fix->range.end);
        out.edits.push_back({{begin, copied}, std::move(*replacement)});
    }
    out.bytes.append(document.bytes(), copied, std::string::npos);
    return out;
}

std::vector<TextEdit> editsOf(const std::vector<const Finding*>& fixes) {
    std::vector<TextEdit> edits;
    for (const Finding* finding : fixes) edits.push_back({finding->fix->range, finding->fix->replacement});
    return edits;
}

using FixList = std::vector<const Finding*>;

// The fixes refused so far, by where each begins in the text of the pass at
// hand: a fix refused in one pass is tried again in the next, and refused
// again, but told once.
class Refusals {
public:
    // Records a refusal of this pass; whether it is the first of its fix.
    bool first(const Finding& finding) {
        const std::size_t at = finding.fix->range.begin;
        now.push_back(at);
        return !std::binary_search(told.begin(), told.end(), at);
    }
    // Every refusal's place moved by the pass's edits (in text order), into the next pass's text.
    void carry(const std::vector<TextEdit>& edits) {
        std::vector<std::size_t> all;
        all.reserve(told.size() + now.size());
        std::sort(now.begin(), now.end());
        std::set_union(told.begin(), told.end(), now.begin(), now.end(), std::back_inserter(all));
        long long shift = 0;
        std::size_t next = 0;
        for (std::size_t& at : all) {
            for (; next < edits.size() && edits[next].range.end <= at; ++next) {
                shift += static_cast<long long>(edits[next].replacement.size()) -
                         static_cast<long long>(edits[next].range.end - edits[next].range.begin);
            }
            at = static_cast<std::size_t>(static_cast<long long>(at) + shift);
        }
        told = std::move(all);
        now.clear();
    }

private:
    std::vector<std::size_t> told, now;  // told: sorted
};

// The fixes of one pass tried on the document, a group at a time: a group is
// kept when together its fixes do no harm, else it is halved, the later half
// tried first, so the fixes not yet tried lie before every one applied and
// keep the offsets of the pass's start. One harmful fix among n costs about
// 2 log n inspections, not n.
class PassTrials {
public:
    PassTrials(const Document& start, const FixOptions& fixOptions, FixOutcome& fixOutcome, Refusals& passRefusals)
        : passStart(start),
          options(fixOptions),
          outcome(fixOutcome),
          refusals(passRefusals),
          allowed(countByCheck(start.inspection)) {}

    // No check may gain on the document as the groups kept so far left it, less the group's fixes.
    void tryGroup(FixList::const_iterator first, FixList::const_iterator last) {
        const FixList group(first, last);
        const Finding* unwritable = nullptr;
        const Document& current = currentDocument();
        WrittenFixes written = *writtenBytes(current, group, &unwritable);
        Document trial = inspectedAfter(current, std::move(written.bytes), written.edits, options);
        const std::string why = regression(current.inspection, trial.inspection, allowed, group, editsOf(group));
        if (why.empty()) {
            for (auto each = group.rbegin(); each != group.rend(); ++each) {
                outcome.applied.push_back(notice(**each));
                kept.push_back(*each);
            }
            // What the group revealed inside its renamed ranges is no finding a later group adds.
            allowed = countByCheck(trial.inspection);
            fixed = std::move(trial);
            return;
        }
        if (group.size() == 1) {
            if (refusals.first(*group.front())) outcome.refused.push_back(notice(*group.front(), why));
            return;
        }
        const auto middle = first + (last - first) / 2;
        tryGroup(middle, last);
        tryGroup(first, middle);
    }

    // The fixes kept, in text order, and the document with them (none when none was kept).
    FixList keptFixes() const { return FixList(kept.rbegin(), kept.rend()); }
    std::optional<Document>&& fixedDocument() { return std::move(fixed); }

private:
    // Positions are told in the document as the pass found it: the given one in the first pass.
    FixNotice notice(const Finding& finding, std::string reason = {}) const {
        return noticeOf(passStart.inspection, finding, std::move(reason));
    }

    // The document as the groups kept so far left it.
    const Document& currentDocument() const { return fixed ? *fixed : passStart; }

    const Document& passStart;
    const FixOptions& options;
    FixOutcome& outcome;
    Refusals& refusals;
    std::optional<Document> fixed;  // with the groups kept so far; none before the first
    CheckCounts allowed;
    FixList kept;  // from the end of the text
};

// One pass: every fix that can be written in the file's encoding, tried together
// and, where together they do harm, in ever smaller groups. The first pass that
// changes the document hands its text over as the text before.
bool fixPass(Document& document, const FixOptions& options, FixOutcome& outcome, Refusals& refusals,
             bool& textBeforeTaken) {
    FixList fixes;
    const SourceBytes source(document.bytes(), document.inspection);
    for (const Finding* finding : nonOverlappingFixes(document.inspection, options.suggestions)) {
        if (source.encoded(finding->fix->replacement)) {
            fixes.push_back(finding);
        } else if (refusals.first(*finding)) {
            outcome.refused.push_back(
                noticeOf(document.inspection, *finding, "its text cannot be written in the file's encoding"));
        }
    }
    if (fixes.empty()) return false;
    PassTrials trials(document, options, outcome, refusals);
    trials.tryGroup(fixes.begin(), fixes.end());
    const FixList kept = trials.keptFixes();
    const std::vector<TextEdit> edits = editsOf(kept);
    refusals.carry(edits);
    outcome.edits = composedEdits(outcome.edits, document.inspection.text, edits);
    if (std::optional<Document> fixed = trials.fixedDocument()) {
        if (!textBeforeTaken) outcome.textBefore = std::move(document.inspection.text);
        textBeforeTaken = true;
        document = std::move(*fixed);
    }
    return !kept.empty();
}

}  // namespace

std::vector<const Finding*> nonOverlappingFixes(const Inspection& inspection, bool suggestions) {
    std::vector<const Finding*> withFix;
    for (const Finding& finding : inspection.findings) {
        if (finding.fix && (suggestions || finding.fix->certain()) && finding.fix->range.begin <= finding.fix->range.end &&
            finding.fix->range.end <= inspection.text.size()) {
            withFix.push_back(&finding);
        }
    }
    std::stable_sort(withFix.begin(), withFix.end(), [](const Finding* a, const Finding* b) {
        return a->fix->range.begin < b->fix->range.begin;
    });
    std::vector<const Finding*> chosen;
    for (const Finding* finding : withFix) {
        if (!chosen.empty() && (overlaps(chosen.back()->fix->range, finding->fix->range) ||
                                finding->fix->range.begin < chosen.back()->fix->range.end)) {
            continue;
        }
        chosen.push_back(finding);
    }
    return chosen;
}

std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits) {
    std::string out;
    std::size_t copied = 0;
    for (const TextEdit& edit : edits) {
        out.append(text.substr(copied, edit.range.begin - copied));
        out += edit.replacement;
        copied = edit.range.end;
    }
    out.append(text.substr(copied));
    return out;
}

FixOutcome fixDocument(std::string_view bytes, const FixOptions& options) {
    FixOutcome outcome;
    FixOptions inspect = options;
    inspect.inspect.valueSpans = true;
    inspect.inspect.valueTexts = false;  // the self-check compares digests
    Document document = inspected(std::string(bytes), inspect);
    Refusals refusals;
    bool textBeforeTaken = false;
    for (int pass = 0; pass < options.passes; ++pass) {
        if (!fixPass(document, inspect, outcome, refusals, textBeforeTaken)) break;
    }
    if (!textBeforeTaken) outcome.textBefore = document.inspection.text;
    const auto byPlace = [](const FixNotice& a, const FixNotice& b) {
        return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.character < b.at.character;
    };
    std::stable_sort(outcome.applied.begin(), outcome.applied.end(), byPlace);
    std::stable_sort(outcome.refused.begin(), outcome.refused.end(), byPlace);
    outcome.bytes = document.takenBytes();
    outcome.textAfter = document.inspection.text;
    outcome.after = std::move(document.inspection);
    return outcome;
}

}  // namespace Varnix::Inspection
