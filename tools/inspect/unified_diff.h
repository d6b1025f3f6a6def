// The change between two texts as a unified diff (`diff -u`, `git apply` read it).
#pragma once

#include <string>
#include <string_view>

namespace Varnix::Inspect {

// Empty when the texts are equal. `name`: the file's name in the "---" and "+++"
// lines, after "a/" and "b/" (patchName says which).
std::string unifiedDiff(std::string_view before, std::string_view after, const std::string& name);

// The name a patch gives the file at `path` ("-": standard input), so that
// `git apply` (and `patch -p1`) take it from the repository's root: the path
// from that root, else from the current folder, else the absolute path.
std::string patchName(const std::string& path);

}  // namespace Varnix::Inspect
