/*
 * Turns a size given as text into a number of bytes: a last character that is not a digit picks a
 * power of 1024, and what is left must be decimal digits.
 */
#include "input_limits.h"

#include <limits>

namespace Varnix::Inspect {
namespace {

std::uint64_t multiplierOf(char suffix) {
    switch (suffix) {
        case 'k': case 'K': return 1ull << 10;
        case 'm': case 'M': return 1ull << 20;
        case 'g': case 'G': return 1ull << 30;
        default: return 0;
    }
}

}  // namespace

std::optional<std::uint64_t> parseByteSize(std::string_view text) {
    std::uint64_t multiplier = 1;
    if (!text.empty() && (text.back() < '0' || text.back() > '9')) {
        multiplier = multiplierOf(text.back());
        if (multiplier == 0) return std::nullopt;
        text.remove_suffix(1);
    }
    // Nineteen digits stay below 2^64, so the sum in the loop cannot wrap.
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t number = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    // Dividing the maximum keeps the product from wrapping: 17179869183G passes, while
    // 17179869184G would be exactly 2^64 and is refused.
    if (number == 0 || number > std::numeric_limits<std::uint64_t>::max() / multiplier) return std::nullopt;
    return number * multiplier;
}

}  // namespace Varnix::Inspect
