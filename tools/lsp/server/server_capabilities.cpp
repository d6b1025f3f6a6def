#include "server_capabilities.h"

namespace Varnix::LanguageServer {
namespace {

constexpr int kIncrementalSync = 2;

}  // namespace

nlohmann::json initializeResult(PositionEncoding encoding) {
    nlohmann::json capabilities = {
        {"positionEncoding", std::string(encodingName(encoding))},
        {"textDocumentSync", {{"openClose", true}, {"change", kIncrementalSync}, {"save", {{"includeText", false}}}}},
        {"hoverProvider", true},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
        {"documentSymbolProvider", true},
    };
    return nlohmann::json{{"capabilities", std::move(capabilities)},
                          {"serverInfo", {{"name", kServerName}, {"version", VARNIX_VERSION}}}};
}

}  // namespace Varnix::LanguageServer
