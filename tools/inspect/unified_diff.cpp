#include "unified_diff.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "varnix_inspection/repository_root.h"

namespace Varnix::Inspect {
namespace {

constexpr std::size_t kContext = 3;
// The most changed lines Myers' algorithm looks for in one stretch between
// anchors; its trace grows with their square. A stretch with more is shown
// removed and added whole: a correct diff, if not the shortest.
constexpr long kMostChangesInAStretch = 1024;
// How often a stretch is cut again at the lines that are unique within it.
constexpr int kMostCuts = 8;

// Lines with their line end.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        // A last line without a newline still counts as a line; a text that ends in one gets no
        // empty line after it.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(begin, next - begin));
        begin = next;
    }
    return lines;
}

// For each line of `a` and `b`, whether it is kept.
struct Matching {
    const std::vector<std::string_view>& a;
    const std::vector<std::string_view>& b;
    // Both hold the same number of true entries, and the nth kept line of one equals the nth of
    // the other. The script in unifiedDiff depends on this.
    std::vector<bool> keptA, keptB;

    void keep(std::size_t i, std::size_t j) { keptA[i] = keptB[j] = true; }
};

// A stretch of lines [a, aEnd) of `a` against [b, bEnd) of `b`.
struct Stretch {
    std::size_t a, aEnd, b, bEnd;
};

// The common start and end of a stretch kept; what is left between them.
Stretch trimmed(Matching& matching, Stretch s) {
    while (s.a < s.aEnd && s.b < s.bEnd && matching.a[s.a] == matching.b[s.b]) matching.keep(s.a++, s.b++);
    while (s.a < s.aEnd && s.b < s.bEnd && matching.a[s.aEnd - 1] == matching.b[s.bEnd - 1]) matching.keep(--s.aEnd, --s.bEnd);
    return s;
}

// The longest common subsequence of a stretch by Myers' algorithm, if it takes
// at most kMostChangesInAStretch changes; false, with nothing kept, if not.
bool myers(Matching& matching, const Stretch& s) {
    const long n = static_cast<long>(s.aEnd - s.a), m = static_cast<long>(s.bEnd - s.b);
    const auto A = [&](long i) { return matching.a[s.a + static_cast<std::size_t>(i)]; };
    const auto B = [&](long j) { return matching.b[s.b + static_cast<std::size_t>(j)]; };
    const long max = std::min(n + m, kMostChangesInAStretch), offset = max + 1;
    std::vector<long> v(static_cast<std::size_t>(2 * max + 3), 0);
    std::vector<std::vector<long>> trace;
    for (long d = 0; d <= max; ++d) {
        // v before step d, where step d reads it: diagonals -d to d.
        trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
        bool done = false;
        for (long k = -d; k <= d; k += 2) {
            const auto slot = [&v, offset](long diagonal) -> long& { return v[static_cast<std::size_t>(diagonal + offset)]; };
            long x = (k == -d || (k != d && slot(k - 1) < slot(k + 1))) ? slot(k + 1) : slot(k - 1) + 1;
            long y = x - k;
            while (x < n && y < m && A(x) == B(y)) ++x, ++y;
            slot(k) = x;
            if (x >= n && y >= m) {
                done = true;
                break;
            }
        }
        if (!done) continue;
        // Back through the trace: every diagonal step is a kept line.
        const auto keep = [&](long x, long y) { matching.keep(s.a + static_cast<std::size_t>(x), s.b + static_cast<std::size_t>(y)); };
        long x = n, y = m;
        for (long step = d; step > 0; --step) {
            const std::vector<long>& before = trace[static_cast<std::size_t>(step)];
            const auto at = [&before, step](long diagonal) { return before[static_cast<std::size_t>(diagonal + step)]; };
            const long k = x - y;
            const bool down = k == -step || (k != step && at(k - 1) < at(k + 1));
            const long previousK = down ? k + 1 : k - 1;
            const long previousX = at(previousK), previousY = previousX - previousK;
            while (x > previousX + (down ? 0 : 1) && y > previousY + (down ? 1 : 0)) keep(--x, --y);
            x = previousX, y = previousY;
        }
        while (x > 0 && y > 0) keep(--x, --y);
        return true;
    }
    return false;
}

// The lines that occur once in each side of the stretch, as pairs (line of a,
// line of b) in the order of a, cut down to the longest run whose lines of b
// rise too (patience sorting): lines certainly kept, which cut the stretch.
std::vector<std::pair<std::size_t, std::size_t>> anchors(const Matching& matching, const Stretch& s) {
    struct Seen {
        std::size_t inA = 0, inB = 0, atA = 0, atB = 0;
    };
    std::unordered_map<std::string_view, Seen> seen;
    seen.reserve((s.aEnd - s.a) + (s.bEnd - s.b));
    for (std::size_t i = s.a; i < s.aEnd; ++i) {
        Seen& line = seen[matching.a[i]];
        ++line.inA, line.atA = i;
    }
    for (std::size_t j = s.b; j < s.bEnd; ++j) {
        const auto found = seen.find(matching.b[j]);
        if (found != seen.end()) ++found->second.inB, found->second.atB = j;
    }
    std::vector<std::pair<std::size_t, std::size_t>> unique;
    for (std::size_t i = s.a; i < s.aEnd; ++i) {
        const Seen& line = seen[matching.a[i]];
        if (line.inA == 1 && line.inB == 1) unique.emplace_back(i, line.atB);
    }
    // The longest rising run of the lines of b: each pile's top, and each pair's predecessor.
    std::vector<std::size_t> tops, previous(unique.size());
    for (std::size_t index = 0; index < unique.size(); ++index) {
        const auto pile = std::lower_bound(tops.begin(), tops.end(), unique[index].second,
                                           [&unique](std::size_t top, std::size_t b) { return unique[top].second < b; });
        previous[index] = pile == tops.begin() ? unique.size() : *(pile - 1);
        if (pile == tops.end()) tops.push_back(index);
        else *pile = index;
    }
    std::vector<std::pair<std::size_t, std::size_t>> run;
    for (std::size_t index = tops.empty() ? unique.size() : tops.back(); index < unique.size(); index = previous[index]) {
        run.push_back(unique[index]);
    }
    std::reverse(run.begin(), run.end());
    return run;
}

// Matches a stretch: cut at its anchors, each piece matched in turn; a piece
// without anchors by Myers' algorithm, within its bound.
void matchStretch(Matching& matching, Stretch whole, int cuts) {
    const Stretch s = trimmed(matching, whole);
    if (s.a == s.aEnd || s.b == s.bEnd) return;
    const auto cutAt = cuts < kMostCuts ? anchors(matching, s) : std::vector<std::pair<std::size_t, std::size_t>>();
    if (cutAt.empty()) {
        myers(matching, s);
        return;
    }
    std::size_t a = s.a, b = s.b;
    for (const auto& [i, j] : cutAt) {
        matchStretch(matching, {a, i, b, j}, cuts + 1);
        matching.keep(i, j);
        a = i + 1, b = j + 1;
    }
    matchStretch(matching, {a, s.aEnd, b, s.bEnd}, cuts + 1);
}

Matching match(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    Matching matching{a, b, std::vector<bool>(a.size(), false), std::vector<bool>(b.size(), false)};
    matchStretch(matching, {0, a.size(), 0, b.size()}, 0);
    return matching;
}

std::string range(std::size_t start, std::size_t count) {
    // start counts from 0. With start 4, a count of 3 gives "5,3", 1 gives "5", and 0 gives "4,0",
    // naming the line before the gap.
    return std::to_string(count == 0 ? start : start + 1) + (count == 1 ? "" : "," + std::to_string(count));
}

void appendLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out.append(line);
    // The line has no newline of its own, so one is added first to put the marker on a separate
    // line.
    if (line.empty() || line.back() != '\n') out += "\n\\ No newline at end of file\n";
}

}  // namespace

std::string unifiedDiff(std::string_view before, std::string_view after, const std::string& name) {
    if (before == after) return {};
    const std::vector<std::string_view> a = linesOf(before), b = linesOf(after);
    const Matching kept = match(a, b);
    // The script as (line of a, line of b, mark), in order.
    struct Step {
        std::size_t i, j;
        char mark;
    };
    std::vector<Step> steps;
    for (std::size_t i = 0, j = 0; i < a.size() || j < b.size();) {
        if (i < a.size() && !kept.keptA[i]) {
            steps.push_back({i++, j, '-'});
        } else if (j < b.size() && !kept.keptB[j]) {
            steps.push_back({i, j++, '+'});
        } else {
            steps.push_back({i++, j++, ' '});
        }
    }
    std::string out = "--- a/" + name + "\n+++ b/" + name + "\n";
    for (std::size_t at = 0; at < steps.size();) {
        if (steps[at].mark == ' ') {
            ++at;
            continue;
        }
        std::size_t first = at >= kContext ? at - kContext : 0, last = at;
        for (std::size_t next = at; next < steps.size(); ++next) {
            if (steps[next].mark != ' ') last = next;
            else if (next - last > 2 * kContext) break;
        }
        const std::size_t end = std::min(steps.size(), last + kContext + 1);
        std::size_t countA = 0, countB = 0;
        for (std::size_t index = first; index < end; ++index) {
            countA += steps[index].mark != '+';
            countB += steps[index].mark != '-';
        }
        out += "@@ -" + range(steps[first].i, countA) + " +" + range(steps[first].j, countB) + " @@\n";
        for (std::size_t index = first; index < end; ++index) {
            const Step& step = steps[index];
            appendLine(out, step.mark, step.mark == '+' ? b[step.j] : a[step.i]);
        }
        at = end;
    }
    return out;
}

std::string patchName(const std::string& path) {
    if (path == "-") return path;
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return path;
    const std::optional<std::filesystem::path> root = Varnix::Inspection::repositoryRootOf(file.parent_path());
    const std::filesystem::path from = root ? *root : std::filesystem::current_path(error);
    const std::filesystem::path relative = file.lexically_relative(from);
    if (error || relative.empty() || *relative.begin() == "..") return file.generic_u8string();
    return relative.generic_u8string();
}

}  // namespace Varnix::Inspect
