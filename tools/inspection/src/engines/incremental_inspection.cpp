#include "varnix_inspection/incremental_inspection.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engines/kept_presets.h"
#include "varnix_text/common_affix.h"

namespace Varnix::Inspection {
namespace {

bool keepsPresets(const InspectOptions& options) {
    return options.unicodeText && !options.hostView && !options.valueSpans;
}

// The text to keep: the caller's own when it shares it, else a copy.
std::shared_ptr<const std::string> keptCopy(std::string_view text, const std::shared_ptr<const std::string>& shared) {
    return shared ? shared : std::make_shared<const std::string>(text);
}

// The kept text handed in again is known by its place first.
bool sameText(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && (a.data() == b.data() || a == b);
}

}  // namespace

std::size_t PresetSlice::toText(std::size_t offset) const {
    if (offset < prefixEnd) return offset;
    if (offset < prefixEnd + presetsLength) return offset - prefixEnd + presetsAt;
    return offset - prefixEnd - presetsLength + tailAt;
}

IncrementalInspector::IncrementalInspector(InspectOptions inspectOptions) : options(std::move(inspectOptions)) {}

IncrementalInspector::~IncrementalInspector() = default;

Inspection IncrementalInspector::inspect(std::string_view text, const LineIndex* lines) {
    return inspectText(text, nullptr, lines);
}

Inspection IncrementalInspector::inspect(std::shared_ptr<const std::string> text, const LineIndex* lines) {
    const std::string_view view = *text;
    return inspectText(view, std::move(text), lines);
}

Inspection IncrementalInspector::inspectText(std::string_view text, const std::shared_ptr<const std::string>& shared,
                                             const LineIndex* lines) {
    lastReused = false;
    try {
        if (kept) {
            std::optional<Inspection> again = tryAgain(text, shared, lines);
            if (again) {
                lastReused = true;
                return std::move(*again);
            }
        }
        return inspectWhole(text, shared);
    } catch (...) {
        kept.reset();
        throw;
    }
}

// A text whose presets cannot be kept (XML that is not well-formed, a load that
// fails) leaves the presets of the last text that could: the change that repairs
// it is then, as a rule, one inside presets of that text.
Inspection IncrementalInspector::inspectWhole(std::string_view text, const std::shared_ptr<const std::string>& shared) {
    if (!keepsPresets(options)) return inspectDocument(text, options);
    InspectedText checked = checkedWhole(text, options);
    if (checked.kept) {
        kept = std::move(checked.kept);
        keptText = keptCopy(text, shared);
    }
    return std::move(checked.inspection);
}

// The presets the change touched checked again, in a document without the
// others; nothing, with nothing changed, when the change is not known to be local.
std::optional<Inspection> IncrementalInspector::tryAgain(std::string_view text, const std::shared_ptr<const std::string>& shared,
                                                        const LineIndex* lines) {
    const std::string_view old = *keptText;
    if (old.data() == text.data() && old.size() == text.size()) return keptInspection(*kept, text, lines);
    const std::size_t same = Text::commonPrefixLength(old, text);
    const std::size_t sameEnd = Text::commonSuffixLength(old, text, std::min(old.size(), text.size()) - same);
    const std::size_t changedEnd = old.size() - sameEnd;  // in the old text
    if (same == old.size() && same == text.size()) {
        if (shared) keptText = shared;  // the same bytes, the caller's now
        return keptInspection(*kept, text, lines);
    }
    if (same < keptPrefixEnd(*kept) || changedEnd > keptTailBegin(*kept)) return std::nullopt;
    const std::vector<TextEdit> edits = {{{same, changedEnd}, std::string(text.substr(same, text.size() - sameEnd - same))}};
    std::optional<InspectedText> checked = checkedAfterEdits(*kept, text, edits, options, lines);
    if (!checked) return std::nullopt;
    kept = std::move(checked->kept);
    keptText = keptCopy(text, shared);
    return std::move(checked->inspection);
}

std::optional<PresetSlice> IncrementalInspector::sliceAt(std::string_view text, std::size_t offset) const {
    if (!kept || !sameText(*keptText, text)) return std::nullopt;
    return keptSliceAt(*kept, text, offset);
}

}  // namespace Varnix::Inspection
