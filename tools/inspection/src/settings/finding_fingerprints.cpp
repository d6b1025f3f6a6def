#include "varnix_inspection/finding_fingerprints.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "varnix_text/hex_digits.h"

namespace Varnix::Inspection {
namespace {

constexpr std::size_t kCoveredBytes = 256;  // enough to tell findings apart, whatever a range covers

void mix(std::uint64_t& hash, std::string_view text) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;  // FNV-1a, 64 bits
    }
    hash ^= 0xFF;
    hash *= 0x100000001B3ull;
}

}  // namespace

std::vector<std::string> findingFingerprints(const Inspection& inspection) {
    std::vector<std::string> fingerprints;
    std::unordered_map<std::string, int> seen;
    // The hash of a check and its line, kept: a long line with many findings
    // (a document on one line) is read once per check, not once per finding.
    std::unordered_map<std::string, std::uint64_t> checkOnLine;
    const std::string_view text = inspection.text;
    for (const Finding& finding : inspection.findings) {
        const std::uint32_t lineNumber = inspection.position(finding.range.begin).line;
        const auto [kept, added] = checkOnLine.try_emplace(checkName(finding.check) + std::string("\n") + std::to_string(lineNumber));
        if (added) {
            std::uint64_t start = 0xCBF29CE484222325ull;
            mix(start, checkName(finding.check));
            std::string_view line = inspection.lineText(lineNumber);
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
            mix(start, line);
            kept->second = start;
        }
        std::uint64_t hash = kept->second;
        const std::size_t begin = std::min(finding.range.begin, text.size());
        const std::size_t end = std::min({std::max(finding.range.end, begin), text.size(), begin + kCoveredBytes});
        mix(hash, text.substr(begin, end - begin));
        const std::string base = Text::hexDigits(hash, 16);
        const int occurrence = ++seen[base];
        fingerprints.push_back(occurrence == 1 ? base : base + ":" + std::to_string(occurrence));
    }
    return fingerprints;
}

}  // namespace Varnix::Inspection
