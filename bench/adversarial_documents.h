// Documents that give one finding per repeated piece, for measuring that the
// inspector's cost grows with the findings, not with their square.
#pragma once

#include <cstddef>
#include <string>

namespace VarnixBench {

enum class Adversary {
    DuplicateIds,       // `findings` + 1 presets with the same id
    UnknownAttributes,  // one preset with `findings` attributes the loader does not read
    RepeatedCodec,      // one Stream with `findings` + 1 Codec elements
};

const char* adversaryName(Adversary adversary) noexcept;
std::string adversarialDocument(Adversary adversary, std::size_t findings);

}  // namespace VarnixBench
