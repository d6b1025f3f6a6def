// One document inspected again and again as an editor changes it. Each answer
// equals inspectDocument of the same text; when the text changed only inside its
// presets, the presets whose bytes did not change keep the findings of their
// checks of value and preset scope (check_registry.h), and only the changed ones
// are loaded again, by the library itself, in a document made of the unchanged
// start, those presets and the unchanged end, whose findings before and after
// the presets must equal the kept ones. The checks of the document's scope are
// made again on the whole text, those across presets from the outline, as a
// whole check makes them. Anything else (the start or the end changed, XML that
// is not well-formed, a load that fails, text between presets that becomes a
// preset) is checked whole.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// A document made for a check of some presets alone: the text's start, the
// presets, the text's end. Its offsets map back to the text's.
struct PresetSlice {
    std::string text;
    std::size_t prefixEnd = 0;     // where the presets begin, in both texts
    std::size_t presetsLength = 0;
    std::size_t presetsAt = 0;     // where they are in the text
    std::size_t tailAt = 0;        // where the end is in the text
    int firstIndex = 0;            // the first preset's index in the text
    std::size_t toText(std::size_t offset) const;
};

struct KeptDocument;

class IncrementalInspector {
public:
    // The presets are kept only for options without the host's view and the value
    // spans, on Unicode text (the language server's); others are checked whole.
    explicit IncrementalInspector(InspectOptions options);
    ~IncrementalInspector();
    IncrementalInspector(const IncrementalInspector&) = delete;
    IncrementalInspector& operator=(const IncrementalInspector&) = delete;

    // Only memory running out throws; the presets kept are then dropped.
    // `lines`: of `text`, when the caller has them already.
    Inspection inspect(std::string_view text, const LineIndex* lines = nullptr);
    // The same for a text the caller shares and never changes: the presets
    // kept refer to it, not to a copy of it.
    Inspection inspect(std::shared_ptr<const std::string> text, const LineIndex* lines = nullptr);
    // Whether the last inspect reused kept presets.
    bool reused() const noexcept { return lastReused; }
    // The document for a check of the preset that holds `offset` alone (of none
    // when the offset is outside every preset), if `text` is the last one inspected
    // and its presets are kept.
    std::optional<PresetSlice> sliceAt(std::string_view text, std::size_t offset) const;

private:
    // `shared`: the caller's text, if it shares it.
    Inspection inspectText(std::string_view text, const std::shared_ptr<const std::string>& shared, const LineIndex* lines);
    Inspection inspectWhole(std::string_view text, const std::shared_ptr<const std::string>& shared);
    std::optional<Inspection> tryAgain(std::string_view text, const std::shared_ptr<const std::string>& shared,
                                       const LineIndex* lines);

    InspectOptions options;
    std::shared_ptr<const KeptDocument> kept;
    std::shared_ptr<const std::string> keptText;  // the text `kept` was kept for; never null with it
    bool lastReused = false;
};

}  // namespace Varnix::Inspection
