// The benchmark documents, written once per run to a fresh temporary folder and
// removed with it when the run ends.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "collection_generator.h"

namespace VarnixBench {

class CollectionFiles {
public:
    // Writes one collection per count and shape. Throws std::runtime_error if a file
    // cannot be written.
    explicit CollectionFiles(const std::vector<std::size_t>& presetCounts,
                             const std::vector<CollectionShape>& shapes = {CollectionShape::Mixed});
    ~CollectionFiles();
    CollectionFiles(const CollectionFiles&) = delete;
    CollectionFiles& operator=(const CollectionFiles&) = delete;

    const std::string& pathFor(std::size_t presetCount, CollectionShape shape = CollectionShape::Mixed) const;

private:
    struct File {
        std::size_t presetCount;
        CollectionShape shape;
        std::string path;
    };
    std::string folder;
    std::vector<File> files;
};

// Parses "100,1000,20000" into counts; empty on a malformed list.
std::vector<std::size_t> parseCounts(const std::string& list);

}  // namespace VarnixBench
