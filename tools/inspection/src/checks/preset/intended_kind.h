// The kind an author probably meant a Stream to be when its type selects none,
// so that its parameters are checked as that kind.
#pragma once

#include <pugixml.hpp>
#include <string_view>

#include "varnix_observed/load_model.h"

namespace Varnix::Inspection {

// The word of its type in any letter case; else video when it holds a parameter
// only video streams read; else audio, which the loader's type test tries first.
StreamKind intendedKind(const pugi::xml_node& stream, std::string_view type);

}  // namespace Varnix::Inspection
