// What a load cannot avoid, measured on its own so the loader can be compared with it:
// parsing the file with the loader's pugixml options and reading the same attributes
// and texts, and making one preset-sized object per preset with its record written
// once, apart and in one footprint.
#pragma once

#include <cstddef>
#include <cstdint>

namespace VarnixBench {

// Loads `path` as the loader does and reads every attribute value and element text
// the loader reads. Returns the number of preset nodes, or -1 if the file does not parse.
int64_t parseAndWalk(const char* path);

// parseAndWalk and allocateRecords in one footprint: while the document is alive,
// one preset-sized object per preset node with its record written once, all freed
// after the walk, as a load holds the document and its presets at once. The floor
// of any loader built on pugixml's document. Returns as parseAndWalk.
int64_t parseWalkWithRecords(const char* path);

// Allocates `count` objects of the size of a preset object, writes a full preset
// record into each once, then frees them all.
void allocateRecords(std::size_t count);

// The size of the library's preset object, record included.
std::size_t presetObjectSize() noexcept;

}  // namespace VarnixBench
