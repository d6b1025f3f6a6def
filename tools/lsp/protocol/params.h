// Reading the fields of a message's params; a missing or mistyped field is
// answered as invalid params, naming the field.
#pragma once

#include <cstdint>
#include <string>

#include "../documents/text_position.h"
#include "json_rpc.h"

namespace Varnix::LanguageServer {

const Json& requiredField(const Json& object, const char* name);
Json& requiredField(Json& object, const char* name);
const std::string& requiredString(const Json& object, const char* name);
// Moves the text out of `object`, so that a long document is not copied.
std::string takeString(Json& object, const char* name);
// Any integer, kept as the client wrote it (a document's version).
const Json& requiredWholeNumber(const Json& object, const char* name);
Position requiredPosition(const Json& object, const char* name);
// params.textDocument.uri
const std::string& documentUri(const Json& params);

}  // namespace Varnix::LanguageServer
