/*
 * Builds the reply to the client's initialize request and reads from the client's capabilities the
 * two optional features the server adapts to. The functions keep no state, so the same input gives
 * the same answer.
 */
#include "server_capabilities.h"

namespace Varnix::LanguageServer {
namespace {

// The protocol's number for changes sent as edited ranges rather than whole texts.
constexpr int kIncrementalSync = 2;

}  // namespace

nlohmann::json initializeResult(PositionEncoding encoding) {
    nlohmann::json capabilities = {
        {"positionEncoding", std::string(encodingName(encoding))},
        {"textDocumentSync", {{"openClose", true}, {"change", kIncrementalSync}, {"save", {{"includeText", false}}}}},
        {"hoverProvider", true},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix", "source.fixAll"}}}},
        {"documentSymbolProvider", true},
        {"completionProvider", {{"triggerCharacters", {"<", "/", "\""}}}},
    };
    return nlohmann::json{{"capabilities", std::move(capabilities)},
                          {"serverInfo", {{"name", kServerName}, {"version", VARNIX_VERSION}}}};
}

bool takesSnippetCompletions(const nlohmann::json& clientCapabilities) {
    const nlohmann::json::json_pointer path("/textDocument/completion/completionItem/snippetSupport");
    // A capability that is absent, or holds anything but the boolean true, counts as not
    // supported; the contains test keeps at() from throwing on a missing path.
    return clientCapabilities.is_object() && clientCapabilities.contains(path) && clientCapabilities.at(path) == true;
}

bool takesVersionedEdits(const nlohmann::json& clientCapabilities) {
    const nlohmann::json::json_pointer path("/workspace/workspaceEdit/documentChanges");
    return clientCapabilities.is_object() && clientCapabilities.contains(path) && clientCapabilities.at(path) == true;
}

}  // namespace Varnix::LanguageServer
