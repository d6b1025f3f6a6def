// Applies the fixes of an inspection to the document's bytes, the way an editor's
// "fix all" or `varnix-inspect --fix` does: every certain fix (and, when asked,
// every suggestion) that overlaps no other,
// written in the file's own encoding, every byte outside the fixed ranges kept.
// The result is inspected again, and a fix is kept only when it adds no finding
// and changes no host value but the ones it is about.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "varnix_inspection/configuration.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

// One replacement in Inspection::text.
struct TextEdit {
    TextRange range;
    std::string replacement;
};

struct FixNotice {
    CheckId check = CheckId::loadFailed;
    std::string title;       // the fix's own title, "write 128000"
    LineColumn at;           // in the document before the fixes
    std::string reason;      // why a fix was not applied; empty for one that was
};

struct FixOutcome {
    std::string bytes;                 // the fixed document; the given bytes when no fix applied
    std::string textBefore, textAfter;  // the UTF-8 texts before and after, for showing the change
    std::vector<FixNotice> applied, refused;
    std::vector<TextEdit> edits;       // textBefore to textAfter, in text order: one edit per changed place
    Inspection after;                  // of `bytes`; its values carry digests, not hostValue texts
    bool changed() const noexcept { return !applied.empty(); }
};

struct FixOptions {
    InspectOptions inspect;
    int passes = 4;  // a fix can uncover another (a renamed Stream's parameters): fix again, up to this often
    // The team's settings: the fixes of a check that is off are not applied. Null: none.
    const Configuration* configuration = nullptr;
    // Suggestions too, not only certain fixes: for a person who reviews the change.
    bool suggestions = false;
};

// Never throws but std::bad_alloc.
FixOutcome fixDocument(std::string_view bytes, const FixOptions& options = {});

// The certain fixes of `inspection` (with `suggestions`, every fix) that overlap
// no other, first come first served, in text order.
std::vector<const Finding*> nonOverlappingFixes(const Inspection& inspection, bool suggestions = false);

// `text` with `edits` (in text order, not overlapping) applied.
std::string applyEdits(std::string_view text, const std::vector<TextEdit>& edits);

}  // namespace Varnix::Inspection
