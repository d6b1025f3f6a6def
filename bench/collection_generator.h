// Synthetic preset collections for the benchmarks, in the shapes users write. The
// same count and shape always give the same document.
//
//   mixed      about 630 bytes a preset: comments, a video stream for three presets
//              in four and an audio stream for each, some parameters left out, lists,
//              pairs, entities, and names that now and then match no table entry
//   full       about 900 bytes: a container and both streams with every parameter
//   sparse     the six attributes only: no container, no streams
//   unmatched  as full, but the format and both codec names match no table entry,
//              so every preset writes three warning records
//   long       as full, with name, desc and the video codec options 990 to 1,030
//              bytes long, around the 1023-byte limit of a record field (about 3,800
//              bytes a preset: 380 MB at 100,000, which a 32-bit process still loads)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace VarnixBench {

enum class CollectionShape { Mixed, Full, Sparse, Unmatched, Long };

inline constexpr CollectionShape kAllShapes[] = {CollectionShape::Mixed, CollectionShape::Full,
                                                 CollectionShape::Sparse, CollectionShape::Unmatched,
                                                 CollectionShape::Long};

// "mixed", "full", ...: the name benchmarks and summaries use.
const char* shapeName(CollectionShape shape) noexcept;
std::optional<CollectionShape> shapeNamed(const std::string& name) noexcept;
// "mixed,full": the shapes of a comma-separated list; empty on an unknown name.
std::vector<CollectionShape> parseShapes(const std::string& list);

std::string generateCollection(std::size_t presetCount, CollectionShape shape = CollectionShape::Mixed);

// Writes generateCollection(presetCount, shape) to `path`; false if the file cannot be written.
bool writeCollectionFile(const std::string& path, std::size_t presetCount,
                         CollectionShape shape = CollectionShape::Mixed);

}  // namespace VarnixBench
