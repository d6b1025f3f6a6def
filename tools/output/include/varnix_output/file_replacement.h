// A file's bytes replaced the way careful tools replace them: the new bytes go
// into a new file in the same folder, are flushed to the disk, and that file is
// renamed over the old one. Whatever happens meanwhile (a full disk, a file
// size limit, an interrupt, a crash), the file holds either all of its old
// bytes or all of the new ones, never a part.
//
// A symbolic link is followed: the file it names is replaced, the link kept.
// The file's permission bits are kept (and its owner and group, where the
// process may set them). A file with several hard links gets a new inode under
// the name given; its other names keep the old bytes.
#pragma once

#include <string>
#include <string_view>

namespace Varnix::Output {

struct FileReplacement {
    bool replaced = false;  // the file now holds the new bytes
    // What went wrong, in the user's words, saying whether the file was
    // replaced or left as it was and what to do; empty when nothing did.
    std::string problem;
};

// Replaces the bytes of the file at `path` with `bytes`, if the file still
// holds `expected` (the bytes it was read with): a file saved by someone else
// meanwhile is left alone. A read-only file is left alone too. Never throws
// but std::bad_alloc.
FileReplacement replaceFileBytes(const std::string& path, std::string_view expected, std::string_view bytes);

}  // namespace Varnix::Output
