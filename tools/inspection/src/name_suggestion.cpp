/*
 * Measures how far a written name is from the names of a list and words the hint for the nearest.
 * closestName gives each candidate to editDistance, keeps the smallest distance within a limit set
 * by the written length, and gives up on a tie; didYouMean turns that result into text.
 */
#include "name_suggestion.h"

#include <algorithm>

namespace Varnix::Inspection {
namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Levenshtein distance over ASCII-lowered names.
std::size_t editDistance(std::string_view a, std::string_view b) {
    // One row of the table is enough: row[j] is the distance from the first i bytes of `a` to the
    // first j of `b`, and `diagonal` keeps the previous row's value at j - 1 after it is
    // overwritten.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t replace = diagonal + (lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, replace});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> closestName(std::string_view written, const std::vector<std::string_view>& names) {
    constexpr std::size_t kLongest = 64;  // longer texts are no misspelt names
    if (written.size() > kLongest) return std::nullopt;
    const std::size_t allowed = written.size() > 4 ? 2 : written.size() > 2 ? 1 : 0;
    std::optional<std::string> best;
    // One past the limit, so that `<` also rejects names too far off: five bytes written allow 2,
    // and a distance of 3 is not below 3.
    std::size_t bestDistance = allowed + 1;
    bool tie = false;
    for (const std::string_view name : names) {
        const std::size_t distance = editDistance(written, name);
        if (distance < bestDistance) {
            best = std::string(name);
            bestDistance = distance;
            // A nearer name ends any tie among the farther ones.
            tie = false;
        } else if (distance == bestDistance && best && *best != name) {
            tie = true;
        }
    }
    if (tie) return std::nullopt;
    return best;
}

std::string didYouMean(const std::optional<std::string>& name) {
    return name ? " (did you mean \"" + *name + "\"?)" : std::string();
}

}  // namespace Varnix::Inspection
