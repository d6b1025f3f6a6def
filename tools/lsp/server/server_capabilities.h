// The initialize result: what this server offers.
#pragma once

#include <nlohmann/json.hpp>

#include "../documents/position_encoding.h"

namespace Varnix::LanguageServer {

inline constexpr const char* kServerName = "varnix-language-server";

nlohmann::json initializeResult(PositionEncoding encoding);

}  // namespace Varnix::LanguageServer
