/*
 * Builds the hint for a misspelt name by comparing it with each known name in turn until one is
 * close enough.
 */
#include "suggestion.h"

#include <algorithm>

namespace Inspect {
namespace {

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Levenshtein distance over ASCII-lowered names.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // One row serves the whole table: diagonal holds the upper-left cell that row[j] is about
        // to lose.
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

std::string suggestion(std::string_view written, const std::vector<std::string>& names) {
    // Short names tolerate fewer edits: 7 letters allow 2, 4 allow 1, and 2 allow none but case
    // changes. The first name within the limit wins, not the nearest.
    const std::size_t allowed = written.size() > 4 ? 2 : written.size() > 2 ? 1 : 0;
    for (const std::string& name : names) {
        const std::size_t distance = editDistance(written, name);
        if (distance <= allowed) return " (did you mean \"" + name + "\"?)";
    }
    return {};
}

}  // namespace Inspect
