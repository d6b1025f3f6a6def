/*
 * Writes the benchmark collections into a new temporary folder, one file for each pair of shape
 * and count, and deletes the folder with its owner. The constructor does all the writing, so later
 * calls to pathFor only search the list it filled. The list parser for counts stands apart and
 * touches no files.
 */
#include "collection_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "collection_generator.h"

namespace VarnixBench {
namespace {

// A new folder of its own under the system's temporary folder (mkdtemp is POSIX only).
std::string makeTemporaryFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("varnix-bench-" + std::to_string(seed()));
        std::error_code error;
        // True only if this call made the folder. An existing name gives false and the loop draws
        // another, so the folder is never shared; other errors also use up attempts until the
        // throw below.
        if (std::filesystem::create_directory(candidate, error)) return candidate.string();
    }
    throw std::runtime_error("cannot create a temporary folder for the collections");
}

}  // namespace

CollectionFiles::CollectionFiles(const std::vector<std::size_t>& presetCounts,
                                 const std::vector<CollectionShape>& shapes) {
    folder = makeTemporaryFolder();
    for (CollectionShape shape : shapes) {
        for (std::size_t count : presetCounts) {
            const std::string path =
                folder + "/collection-" + shapeName(shape) + "-" + std::to_string(count) + ".xml";
            if (!writeCollectionFile(path, count, shape)) throw std::runtime_error("cannot write " + path);
            files.push_back({count, shape, path});
        }
    }
}

CollectionFiles::~CollectionFiles() {
    std::error_code ignored;
    // The error_code overload reports a failed removal in `ignored` instead of throwing a
    // filesystem_error out of the destructor.
    std::filesystem::remove_all(folder, ignored);
}

// The reference points into `files` and is valid as long as this object lives.
const std::string& CollectionFiles::pathFor(std::size_t presetCount, CollectionShape shape) const {
    for (const File& file : files) {
        if (file.presetCount == presetCount && file.shape == shape) return file.path;
    }
    throw std::out_of_range("no " + std::string(shapeName(shape)) + " collection written for " +
                            std::to_string(presetCount) + " presets");
}

std::vector<std::size_t> parseCounts(const std::string& list) {
    std::vector<std::size_t> counts;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing comma leaves one last empty piece, which is
    // refused. For 1000,20000 the pieces start at 0 and 5, and start then becomes 11, past the
    // size of 10.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string piece = list.substr(start, comma - start);
        char* end = nullptr;
        const unsigned long long value = std::strtoull(piece.c_str(), &end, 10);
        // One bad piece discards the whole list: 10k stops before its end, and 0 is no usable
        // count.
        if (piece.empty() || *end != '\0' || value == 0) return {};
        counts.push_back(static_cast<std::size_t>(value));
        start = comma + 1;
    }
    return counts;
}

}  // namespace VarnixBench
