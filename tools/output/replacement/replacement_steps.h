// The system's part of a file replacement (one file for POSIX, one for
// Windows): what happened, for file_replacement.cpp to tell in words.
#pragma once

#include <string>
#include <string_view>

namespace Varnix::Output::Replacement {

enum class Outcome {
    replaced,
    gone,            // the path names no file any more
    notRegular,      // a folder, a device, a pipe
    readOnly,        // the file may not be written
    changed,         // its bytes are no longer the ones read
    folderReadOnly,  // no new file can be made beside it
    noSpace,         // a full disk, a quota or a file size limit
    failed,          // anything else; `system` says what
};

struct Steps {
    Outcome outcome = Outcome::failed;
    std::string system;  // the system's own words for the failure, where they help
};

// Every step of the replacement; the file is replaced only with Outcome::replaced.
Steps replaceThroughNewFile(const std::string& path, std::string_view expected, std::string_view bytes);

// The size of each write, so that a large file is written in several.
constexpr std::size_t kWriteChunk = 64 * 1024;

}  // namespace Varnix::Output::Replacement
