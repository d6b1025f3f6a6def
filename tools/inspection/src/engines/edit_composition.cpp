/*
 * Both lists are swept together in the offsets of the text between them, where the made edits are
 * placed first. Edits that overlap or touch gather into a group, and each group's range is mapped
 * back to the original text. The sweep never steps back, so both lists must be in text order.
 */
#include "engines/edit_composition.h"

namespace Varnix::Inspection {
namespace {

// An edit of the original text, placed in the result.
struct Placed {
    TextRange inResult;
    long long lengthChange = 0;
};

std::vector<Placed> placedInResult(const std::vector<TextEdit>& made) {
    std::vector<Placed> placed;
    long long shift = 0;
    for (const TextEdit& edit : made) {
        // Signed, since deletions can make the shift negative.
        const auto begin = static_cast<std::size_t>(static_cast<long long>(edit.range.begin) + shift);
        const long long change =
            static_cast<long long>(edit.replacement.size()) - static_cast<long long>(edit.range.end - edit.range.begin);
        placed.push_back({{begin, begin + edit.replacement.size()}, change});
        shift += change;
    }
    return placed;
}

}  // namespace

std::vector<TextEdit> composedEdits(const std::vector<TextEdit>& made, std::string_view result,
                                    const std::vector<TextEdit>& next) {
    const std::vector<Placed> placed = placedInResult(made);
    std::vector<TextEdit> composed;
    long long shiftBefore = 0;  // of the made edits before the group, from the original to the result
    std::size_t i = 0, j = 0;
    while (i < placed.size() || j < next.size()) {
        // A group: made and next edits that overlap or touch, in the result's offsets.
        const bool madeFirst = j == next.size() || (i < placed.size() && placed[i].inResult.begin <= next[j].range.begin);
        const std::size_t begin = madeFirst ? placed[i].inResult.begin : next[j].range.begin;
        std::size_t end = begin;
        long long groupChange = 0;
        std::vector<TextEdit> inGroup;  // the next edits, relative to `begin`
        for (;;) {
            // `end` starts at `begin`, so the first turn always takes an edit and the outer loop
            // advances. With `<=`, a deletion, empty in the result, still joins an edit at its
            // point.
            if (i < placed.size() && placed[i].inResult.begin <= end) {
                end = std::max(end, placed[i].inResult.end);
                groupChange += placed[i++].lengthChange;
            } else if (j < next.size() && next[j].range.begin <= end) {
                end = std::max(end, next[j].range.end);
                inGroup.push_back({{next[j].range.begin - begin, next[j].range.end - begin}, next[j].replacement});
                ++j;
            } else {
                break;
            }
        }
        const auto originalBegin = static_cast<std::size_t>(static_cast<long long>(begin) - shiftBefore);
        // Made [2,4) to "abcd" lies at [2,6) in the result, change 2; with next [5,8) the group is
        // [2,8), so the original range is [2,6).
        const auto originalEnd = static_cast<std::size_t>(static_cast<long long>(end) - shiftBefore - groupChange);
        // The result already holds the made replacements, so only the next edits are applied.
        composed.push_back({{originalBegin, originalEnd}, applyEdits(result.substr(begin, end - begin), inGroup)});
        shiftBefore += groupChange;
    }
    return composed;
}

}  // namespace Varnix::Inspection
