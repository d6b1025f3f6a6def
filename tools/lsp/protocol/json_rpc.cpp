/*
 * Sorts a raw message body into an IncomingMessage and builds the text of outgoing messages.
 * Malformed input comes back as an invalid message with an error code, a problem text and, where
 * one could be read, the id to reply under. Outgoing messages are either assembled as Json and
 * passed through one serializer, or spliced together around parts that are already JSON text.
 * Spliced parts are not parsed again, so a caller has to hand over valid JSON. The functions share
 * no state.
 */
#include "json_rpc.h"

#include <algorithm>

#include "surrogate_escapes.h"
#include "varnix_output/json_text.h"

namespace Varnix::LanguageServer {
namespace {

// The id stays null unless the caller has read a usable one, which lets the client match the error
// to its request.
IncomingMessage invalid(ErrorCode code, std::string problem, Json id = nullptr) {
    IncomingMessage message;
    message.kind = IncomingMessage::Kind::invalid;
    message.errorCode = code;
    message.problem = std::move(problem);
    message.id = std::move(id);
    return message;
}

bool isValidId(const Json& id) { return id.is_string() || id.is_number_integer(); }

std::string serialized(const Json& message) { return Output::jsonText(message); }

// Built by moving the parts in: a brace list would copy them, and a long
// diagnostics list is worth not copying.
Json envelope() {
    Json message = Json::object();
    message["jsonrpc"] = "2.0";
    return message;
}

}  // namespace


IncomingMessage readMessage(std::string_view body) {
    std::string repaired;
    // The view now points into `repaired`, which therefore has to outlive the parse. A body with
    // no lone surrogate is parsed where it lies, without a copy.
    if (replaceLoneSurrogateEscapes(body, repaired)) body = repaired;
    Json parsed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return invalid(ErrorCode::parseError, "the message is not valid JSON");
    if (!parsed.is_object()) return invalid(ErrorCode::invalidRequest, "a message must be a JSON object (batches are not used)");
    const auto version = parsed.find("jsonrpc");
    const auto id = parsed.find("id");
    const bool hasId = id != parsed.end() && isValidId(*id);
    // Settled before the version check, so a message with a wrong version is still answered under
    // its own id. An id such as 1.5 or true leaves this null.
    Json replyId = hasId ? *id : Json(nullptr);
    if (version == parsed.end() || *version != "2.0") {
        return invalid(ErrorCode::invalidRequest, "the message has no \"jsonrpc\": \"2.0\"", replyId);
    }
    // An explicit null id passes as if it were absent and makes the message a notification, while
    // 1.5 is refused.
    if (id != parsed.end() && !id->is_null() && !hasId) {
        return invalid(ErrorCode::invalidRequest, "a message id must be an integer or a string");
    }
    const auto method = parsed.find("method");
    if (method == parsed.end()) {
        // Without a method, a result or an error marks the message as a response, of which just
        // the id is kept.
        if (parsed.contains("result") || parsed.contains("error")) {
            IncomingMessage response;
            response.kind = IncomingMessage::Kind::response;
            response.id = std::move(replyId);
            return response;
        }
        return invalid(ErrorCode::invalidRequest, "the message has no \"method\"", replyId);
    }
    if (!method->is_string()) return invalid(ErrorCode::invalidRequest, "\"method\" must be a string", replyId);
    IncomingMessage message;
    message.kind = hasId ? IncomingMessage::Kind::request : IncomingMessage::Kind::notification;
    message.id = std::move(replyId);
    message.method = method->get<std::string>();
    const auto params = parsed.find("params");
    if (params != parsed.end()) {
        if (!params->is_object() && !params->is_array() && !params->is_null()) {
            // replyId has been moved from by now, so the id is taken from the message.
            return invalid(ErrorCode::invalidRequest, "\"params\" must be an object or an array", message.id);
        }
        message.params = std::move(*params);
    }
    return message;
}

std::string resultMessage(const Json& id, Json result) {
    Json message = envelope();
    message["id"] = id;
    message["result"] = std::move(result);
    return serialized(message);
}

// The keys in the order resultMessage writes them.
std::string resultTextMessage(const Json& id, const std::string& resultText) {
    // Json objects keep their keys sorted, which puts id before jsonrpc and result.
    return "{\"id\":" + serialized(id) + ",\"jsonrpc\":\"2.0\",\"result\":" + resultText + "}";
}

std::string errorMessage(const Json& id, ErrorCode code, std::string_view text) {
    Json error = {{"code", static_cast<int>(code)}, {"message", std::string(text)}};
    Json message = envelope();
    message["id"] = id;
    message["error"] = std::move(error);
    return serialized(message);
}

std::string jsonText(const Json& value) { return serialized(value); }

void appendJsonString(std::string& out, std::string_view text) {
    // Bytes from 0x20 to 0x7E need no escape except the quote and the backslash. A single byte
    // outside that range sends the whole text through the serializer.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x7F;
    });
    if (!plain) {
        out += serialized(Json(std::string(text)));
        return;
    }
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        // Finds the end of the run that can be copied unchanged. For a"b the first round writes a
        // and \", the second writes b. When nothing is left to escape, min turns npos into the
        // text's size and the loop ends.
        const std::size_t special = std::min(text.find_first_of("\"\\", at), text.size());
        out.append(text.substr(at, special - at));
        if (special == text.size()) break;
        out += '\\';
        out += text[special];
        at = special + 1;
    }
    out += '"';
}

// A null version is written as null, not left out.
std::string publishDiagnosticsMessage(const std::string& uri, const Json& version, const std::string& diagnosticsArray) {
    std::string message = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
    message += serialized(uri);
    message += R"(,"version":)" + serialized(version) + R"(,"diagnostics":)";
    message += diagnosticsArray;
    message += "}}";
    return message;
}

std::string notificationMessage(std::string_view method, Json params) {
    Json message = envelope();
    message["method"] = std::string(method);
    message["params"] = std::move(params);
    return serialized(message);
}

}  // namespace Varnix::LanguageServer
