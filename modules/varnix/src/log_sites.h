// The log records the library writes. Every writing statement lives in varnix.cpp,
// so the source position a record carries is that file and the line of its statement.
#pragma once

#include <exception>
#include <pugixml.hpp>
#include <string_view>

namespace Varnix {

void reportParseFailure(const char* path, const pugi::xml_parse_result& parsed) noexcept;
void reportLoadAborted(const char* path, const char* reason) noexcept;
void reportUnknownCodec(std::string_view loweredName) noexcept;
void reportUnknownMediaFormat(std::string_view loweredName) noexcept;

}  // namespace Varnix
