// What a load cannot avoid, measured on its own so the loader can be compared with it:
// parsing the file with the loader's pugixml options and reading the same attributes
// and texts, and making one preset-sized object per preset with its record written once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace VarnixBench {

// Loads `path` as the loader does and reads every attribute value and element text
// the loader reads. Returns the number of preset nodes, or -1 if the file does not parse.
int64_t parseAndWalk(const char* path);

// Allocates `count` objects of the size of a preset object, writes a full preset
// record into each once, then frees them all.
void allocateRecords(std::size_t count);

// The size of the library's preset object, record included.
std::size_t presetObjectSize() noexcept;

}  // namespace VarnixBench
