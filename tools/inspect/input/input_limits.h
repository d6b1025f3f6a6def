// How much of an input varnix-inspect reads before it refuses the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Varnix::Inspect {

struct InputLimits {
    // 128 MiB: several times the largest collections hosts ship, small enough
    // that a 32-bit process holds the file, the parser's copy and the report.
    static constexpr std::uint64_t kDefaultMaxBytes = 128ull * 1024 * 1024;
    std::uint64_t maxBytes = kDefaultMaxBytes;
};

// "1048576", "512K", "64M", "1G" (binary multiples, upper or lower case); none
// for anything else, zero included.
std::optional<std::uint64_t> parseByteSize(std::string_view text);

}  // namespace Varnix::Inspect
