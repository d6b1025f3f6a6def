/*
 * Counts the bytes two texts share at their start or end, comparing blocks of 256 bytes while they
 * match and then single bytes to find the exact place.
 */
#include "varnix_text/common_affix.h"

#include <algorithm>
#include <cstring>

namespace Varnix::Text {
namespace {

// A block at a time first, then byte by byte.
constexpr std::size_t kCompareStep = 256;

}  // namespace

std::size_t commonPrefixLength(std::string_view a, std::string_view b) noexcept {
    const std::size_t most = std::min(a.size(), b.size());
    std::size_t length = 0;
    while (length + kCompareStep <= most && std::memcmp(a.data() + length, b.data() + length, kCompareStep) == 0) {
        length += kCompareStep;
    }
    while (length < most && a[length] == b[length]) ++length;
    return length;
}

std::size_t commonSuffixLength(std::string_view a, std::string_view b, std::size_t most) noexcept {
    // The cap keeps both indexes inside their texts. Callers can also use it to keep the suffix
    // off a prefix already counted: "aa" and "aaa" share a prefix of 2, so a cap of 0 gives 0.
    most = std::min({most, a.size(), b.size()});
    std::size_t length = 0;
    while (length + kCompareStep <= most && std::memcmp(a.data() + a.size() - length - kCompareStep,
                                                        b.data() + b.size() - length - kCompareStep, kCompareStep) == 0) {
        length += kCompareStep;
    }
    while (length < most && a[a.size() - 1 - length] == b[b.size() - 1 - length]) ++length;
    return length;
}

}  // namespace Varnix::Text
