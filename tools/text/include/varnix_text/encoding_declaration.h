// The encoding an XML declaration names, read one way for every tool: the
// declaration stands at the text's start (after a UTF-8 byte-order mark), ends
// with "?>", and its encoding's value stands between matching quotes inside it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace Varnix::Text {

struct EncodingDeclaration {
    std::size_t begin = 0, end = 0;  // the value, between its quotes
    std::string_view name;           // as written
};

// None when the text has no declaration, or its declaration names no encoding.
std::optional<EncodingDeclaration> encodingDeclaration(std::string_view text);

}  // namespace Varnix::Text
