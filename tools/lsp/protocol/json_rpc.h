// JSON-RPC 2.0 as the protocol uses it: one message per frame, no batches.
// Incoming bodies are sorted into requests, notifications and responses; invalid
// ones carry the error the server answers with.
#pragma once

#include <nlohmann/json.hpp>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Varnix::LanguageServer {

using Json = nlohmann::json;

enum class ErrorCode : int {
    parseError = -32700,
    invalidRequest = -32600,
    methodNotFound = -32601,
    invalidParams = -32602,
    internalError = -32603,
    serverNotInitialized = -32002,
    requestFailed = -32803,
};

// Thrown by a request's handler; answered as an error response.
class RequestError : public std::runtime_error {
public:
    RequestError(ErrorCode errorCode, const std::string& message) : std::runtime_error(message), code(errorCode) {}
    ErrorCode code;
};

struct IncomingMessage {
    enum class Kind { request, notification, response, invalid };
    Kind kind = Kind::invalid;
    Json id;  // null for notifications and for messages whose id cannot be read
    std::string method;
    Json params;
    ErrorCode errorCode = ErrorCode::invalidRequest;  // for invalid messages
    std::string problem;                              // for invalid messages
};

IncomingMessage readMessage(std::string_view body);

// Bodies of outgoing messages, written by the tools' one JSON writer
// (varnix_output's jsonText): texts that are not valid UTF-8 are written with
// replacement characters, so a message is always valid JSON, and DEL, the C1
// controls and the bidirectional overrides as \u escapes.
std::string resultMessage(const Json& id, Json result);
// The same with the result already written as JSON text.
std::string resultTextMessage(const Json& id, const std::string& resultText);
std::string errorMessage(const Json& id, ErrorCode code, std::string_view message);
std::string notificationMessage(std::string_view method, Json params);
// A publishDiagnostics notification around diagnostics already written as a JSON array.
std::string publishDiagnosticsMessage(const std::string& uri, const Json& version, const std::string& diagnosticsArray);
// One value as JSON text, with the same replacements and escapes.
std::string jsonText(const Json& value);
// A text as a JSON string, as jsonText writes it, appended to `out`: directly
// when it is printable ASCII (DEL is not), the many messages of a large collection.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace Varnix::LanguageServer
