// The repository a file lies in: the nearest folder, from the file's own
// upward, that holds .git (a folder, or a file for a worktree or submodule).
// The team's settings stop there, and a patch names its files from there.
#pragma once

#include <filesystem>
#include <optional>

namespace Varnix::Inspection {

bool isRepositoryRoot(const std::filesystem::path& folder);

// `folder` absolute; none when no folder above it is a repository's root.
std::optional<std::filesystem::path> repositoryRootOf(const std::filesystem::path& folder);

}  // namespace Varnix::Inspection
