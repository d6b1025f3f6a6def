// The change between two texts as a unified diff (`diff -u`, `git apply` read it).
#pragma once

#include <string>
#include <string_view>

namespace Varnix::Inspect {

// Empty when the texts are equal. `name`: the file's name in the "---" and "+++" lines.
std::string unifiedDiff(std::string_view before, std::string_view after, const std::string& name);

}  // namespace Varnix::Inspect
