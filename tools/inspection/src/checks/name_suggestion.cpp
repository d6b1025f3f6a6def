/*
 * Matches a written name against a list of known ones by edit distance, ignoring ASCII case, and
 * words the hint for a message. closestName gives a name only when one is clearly nearest;
 * nameChoices tries that first and lists names otherwise. renameCertainty asks the reverse:
 * whether some other name is also near enough to put a chosen one in doubt.
 */
#include "checks/name_suggestion.h"

#include <algorithm>

#include "varnix_shared/ascii_text.h"

namespace Varnix::Inspection {
namespace {

// Edits between ASCII-lowered names: a letter inserted, removed or replaced,
// or two neighbours swapped ("h246" is one edit from "h264").
std::size_t editDistance(std::string_view a, std::string_view b) {
    // Three rows of the distance table are enough: a swap of neighbours reaches two rows back, the
    // other edits one.
    std::vector<std::size_t> twoBack(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]) ? 0 : 1);
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, replace});
            // For "h246" and "h264" at i = j = 4 the last two letters are crossed, so the cost is
            // twoBack[2] + 1 = 1, where two replacements would cost 2.
            if (i > 1 && j > 1 && lowerAscii(a[i - 1]) == lowerAscii(b[j - 2]) &&
                lowerAscii(a[i - 2]) == lowerAscii(b[j - 1])) {
                row[j] = std::min(row[j], twoBack[j - 2] + 1);
            }
        }
        // The order matters: `previous` moves to `twoBack`, then `row` to `previous`. The old
        // `twoBack` becomes scratch that the next round overwrites, and the result ends up in
        // `previous`.
        std::swap(twoBack, previous);
        std::swap(previous, row);
    }
    return previous[b.size()];
}

std::size_t allowedDistance(std::string_view written) {
    // Short names get less room, as one edit can turn them into another name: none up to 2
    // characters, one for 3 or 4, two from 5.
    return written.size() > 4 ? 2 : written.size() > 2 ? 1 : 0;
}

}  // namespace

Certainty renameCertainty(std::string_view written, std::string_view meant, const std::vector<std::string_view>& names) {
    if (equalsIgnoringAsciiCase(written, meant)) return Certainty::certain;
    const std::size_t allowed = allowedDistance(written);
    for (const std::string_view name : names) {
        // A single other name within reach is enough to lower the certainty.
        if (name != meant && editDistance(written, name) <= allowed) return Certainty::suggestion;
    }
    return Certainty::certain;
}

std::optional<std::string> closestName(std::string_view written, const std::vector<std::string_view>& names) {
    constexpr std::size_t kLongest = 64;  // longer texts are no misspelt names
    if (written.size() > kLongest) return std::nullopt;
    const std::size_t allowed = allowedDistance(written);
    std::optional<std::string> best;
    // One above the limit, so only a distance within it can win.
    std::size_t bestDistance = allowed + 1;
    bool tie = false;
    for (const std::string_view name : names) {
        const std::size_t distance = editDistance(written, name);
        if (distance < bestDistance) {
            best = std::string(name);
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance && best && *best != name) {
            // The same name listed twice is no tie, and a nearer name found later clears the flag.
            tie = true;
        }
    }
    if (tie) return std::nullopt;
    return best;
}

std::string nameChoices(std::string_view written, const std::vector<std::string_view>& names, const char* what) {
    if (const std::optional<std::string> meant = closestName(written, names)) return didYouMean(meant);
    if (names.empty()) return {};
    constexpr std::size_t kAll = 8, kNearest = 5;
    std::vector<std::string_view> shown = names;
    const bool all = names.size() <= kAll;
    if (!all) {
        // Bounds the work for a long text, which closestName refuses but which still gets a list.
        const std::string_view cut = written.substr(0, 64);
        std::vector<std::pair<std::size_t, std::size_t>> byDistance;  // (distance, index)
        for (std::size_t index = 0; index < names.size(); ++index) {
            byDistance.emplace_back(editDistance(cut, names[index]), index);
        }
        // Equal distances are ordered by index, so they keep the order of `names`. More than kAll
        // names are present here, so taking kNearest stays in range.
        std::stable_sort(byDistance.begin(), byDistance.end());
        shown.clear();
        for (std::size_t index = 0; index < kNearest; ++index) shown.push_back(names[byDistance[index].second]);
    }
    std::string out = std::string(" (") + (all ? "the " : "the nearest ") + what + " are ";
    for (std::size_t index = 0; index < shown.size(); ++index) {
        out += (index == 0 ? "" : index + 1 == shown.size() ? " and " : ", ") + std::string("\"") +
               std::string(shown[index]) + "\"";
    }
    return out + ")";
}

std::string didYouMean(const std::optional<std::string>& name) {
    return name ? " (did you mean \"" + *name + "\"?)" : std::string();
}

}  // namespace Varnix::Inspection
