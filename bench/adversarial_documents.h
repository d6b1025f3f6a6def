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
    FixableNumbers,     // `findings` presets with a hexadecimal rank, each with its fix
    OneRefusedFix,      // the same, and in the middle one fix the self-check refuses
};

// Documents that grow one value or name without growing the findings: the
// inspector's cost must grow with their size, not with its square.
enum class LongPiece {
    ValidList,       // one SampleRate list of `items` entries 48000, no finding
    PartialEntries,  // one SampleRate list of `items` entries "1x": one summed-up finding
    LongNamedTag,    // a preset element whose name is `items` bytes long, with `items` / 100 unknown attributes
};

const char* longPieceName(LongPiece piece) noexcept;
std::string longPieceDocument(LongPiece piece, std::size_t items);

const char* adversaryName(Adversary adversary) noexcept;
std::string adversarialDocument(Adversary adversary, std::size_t findings);

}  // namespace VarnixBench
