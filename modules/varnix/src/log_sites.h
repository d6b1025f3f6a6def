// The log records the library writes. Every writing statement lives in varnix.cpp,
// so the source position a record carries is that file and the line of its statement.
#pragma once

#include <exception>
#include <pugixml.hpp>
#include <string>

namespace Varnix {

void reportParseFailure(const char* path, const pugi::xml_parse_result& parsed) noexcept;
void reportLoadAborted(const char* path, const char* reason) noexcept;
void reportUnknownCodec(const std::string& loweredName) noexcept;
void reportUnknownMediaFormat(const std::string& loweredName) noexcept;

}  // namespace Varnix
