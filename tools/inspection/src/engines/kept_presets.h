// A document's inspection kept cut at its presets, so that a later version of
// the text checks again only the presets a change touched: the incremental
// inspector's (one change an editor made) and the fix engine's (the fixes of a
// pass, many places at once). Each preset's part of the text reaches to the
// next preset (or the list's end tag); its findings (of checks of value and
// preset scope alone), values, host view, records and outline entry keep the
// offsets and the index it had when it was checked, and are shared by every
// version of the document that keeps them.
//
// The presets a change touched are loaded again, by the library itself, in a
// document made of the unchanged start, those presets and the unchanged end; its
// findings and values before and after the presets must equal the kept ones and
// each touched stretch must begin with a preset, else the text is checked whole.
// The checks of the document's scope are made again on the whole text, those
// across presets from the outline, as a whole check makes them.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "varnix_inspection/fix_engine.h"
#include "varnix_inspection/incremental_inspection.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

struct KeptDocument;

struct InspectedText {
    Inspection inspection;
    std::shared_ptr<const KeptDocument> kept;  // null: its presets could not be kept
};

// A whole check of `text`, its presets kept when they can be (a well-formed
// document in UTF-8 that loads, every preset an element).
InspectedText checkedWhole(std::string_view text, const InspectOptions& options);

// `text` is the kept document's text with `edits` (in its text, in text order, not
// overlapping) applied: the presets no edit touches reused. Nothing when that
// cannot be: an edit outside the presets, or a check of the touched ones alone
// that may differ from a whole check.
// `lines`: of `text`, when the caller has them already.
std::optional<InspectedText> checkedAfterEdits(const KeptDocument& kept, std::string_view text,
                                                 const std::vector<TextEdit>& edits, const InspectOptions& options,
                                                 const LineIndex* lines = nullptr);

// What a whole check of `text`, the one `kept` was kept for, gives, from the kept
// parts. `lines`: of that text, when the caller has them already.
Inspection keptInspection(const KeptDocument& kept, std::string_view text, const LineIndex* lines = nullptr);

// Where the kept text's presets begin and their list ends.
std::size_t keptPrefixEnd(const KeptDocument& kept) noexcept;
std::size_t keptTailBegin(const KeptDocument& kept) noexcept;

// The document for a check of the preset of `text` (the one `kept` was kept for)
// that holds `offset` alone (of none when the offset is outside every preset).
PresetSlice keptSliceAt(const KeptDocument& kept, std::string_view text, std::size_t offset);

}  // namespace Varnix::Inspection
