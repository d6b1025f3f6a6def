// Synthetic preset collections for the benchmarks: realistic in shape and size
// (about 630 bytes a preset), with comments, one or two streams a preset, lists,
// pairs, entities, and codec and format names that sometimes match no table entry.
// The same count always gives the same document.
#pragma once

#include <cstddef>
#include <string>

namespace VarnixBench {

std::string generateCollection(std::size_t presetCount);

// Writes generateCollection(presetCount) to `path`; false if the file cannot be written.
bool writeCollectionFile(const std::string& path, std::size_t presetCount);

}  // namespace VarnixBench
