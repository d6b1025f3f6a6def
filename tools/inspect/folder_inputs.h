// FILE arguments that are folders: each stands for the *.xml files below it, in
// a sorted order, so a CI job can inspect a whole tree of collections.
#pragma once

#include <string>
#include <vector>

namespace Varnix::Inspect {

struct InputName {
    std::string path;
    std::string problem;  // why a folder gave no file; empty for a file to inspect
};

// `arguments` with each folder replaced by the *.xml files below it (sorted by
// path, byte for byte); a folder without one stays, with its problem.
std::vector<InputName> expandFolders(const std::vector<std::string>& arguments);

}  // namespace Varnix::Inspect
