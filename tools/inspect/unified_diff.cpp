#include "unified_diff.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "varnix_inspection/repository_root.h"

namespace Varnix::Inspect {
namespace {

constexpr std::size_t kContext = 3;

// Lines with their line end.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(begin, next - begin));
        begin = next;
    }
    return lines;
}

// For each line of `a` and `b`, whether it is kept: the longest common
// subsequence by Myers' algorithm, after the common start and end are set aside.
struct Matching {
    std::vector<bool> keptA, keptB;
};

Matching match(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
    Matching result{std::vector<bool>(a.size(), false), std::vector<bool>(b.size(), false)};
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) result.keptA[head] = result.keptB[head] = true, ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        result.keptA[a.size() - 1 - tail] = result.keptB[b.size() - 1 - tail] = true;
        ++tail;
    }
    const long n = static_cast<long>(a.size() - head - tail), m = static_cast<long>(b.size() - head - tail);
    const auto A = [&](long i) { return a[head + static_cast<std::size_t>(i)]; };
    const auto B = [&](long j) { return b[head + static_cast<std::size_t>(j)]; };
    const long max = n + m, offset = max + 1;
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
        long x = n, y = m;
        for (long step = d; step > 0; --step) {
            const std::vector<long>& before = trace[static_cast<std::size_t>(step)];
            const auto at = [&before, step](long diagonal) { return before[static_cast<std::size_t>(diagonal + step)]; };
            const long k = x - y;
            const bool down = k == -step || (k != step && at(k - 1) < at(k + 1));
            const long previousK = down ? k + 1 : k - 1;
            const long previousX = at(previousK), previousY = previousX - previousK;
            while (x > previousX + (down ? 0 : 1) && y > previousY + (down ? 1 : 0)) {
                --x, --y;
                result.keptA[head + static_cast<std::size_t>(x)] = result.keptB[head + static_cast<std::size_t>(y)] = true;
            }
            x = previousX, y = previousY;
        }
        while (x > 0 && y > 0) {
            --x, --y;
            result.keptA[head + static_cast<std::size_t>(x)] = result.keptB[head + static_cast<std::size_t>(y)] = true;
        }
        break;
    }
    return result;
}

std::string range(std::size_t start, std::size_t count) {
    return std::to_string(count == 0 ? start : start + 1) + (count == 1 ? "" : "," + std::to_string(count));
}

void appendLine(std::string& out, char mark, std::string_view line) {
    out += mark;
    out.append(line);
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
