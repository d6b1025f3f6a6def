/*
 * Finds a repository's root by climbing from a folder until one holds a ".git" entry.
 */
#include "varnix_inspection/repository_root.h"

#include <system_error>

namespace Varnix::Inspection {

bool isRepositoryRoot(const std::filesystem::path& folder) {
    std::error_code error;
    // Any kind of entry counts, a ".git" file as well as a folder.
    return std::filesystem::exists(std::filesystem::symlink_status(folder / ".git", error));
}

std::optional<std::filesystem::path> repositoryRootOf(const std::filesystem::path& folder) {
    for (std::filesystem::path at = folder;; at = at.parent_path()) {
        if (isRepositoryRoot(at)) return at;
        // Stops at the filesystem root, which is its own parent.
        if (!at.has_parent_path() || at.parent_path() == at) return std::nullopt;
    }
}

}  // namespace Varnix::Inspection
