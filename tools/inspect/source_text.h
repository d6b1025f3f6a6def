// The bytes of a preset file with their line structure, for turning parser
// offsets into lines and columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report.h"

namespace Inspect {

class SourceText {
public:
    explicit SourceText(std::string bytes);

    const std::string& bytes() const { return text; }
    // Line and column of a byte offset; columns count UTF-8 characters, from 1.
    SourcePosition positionOf(std::size_t offset) const;
    // The line without its line end.
    std::string_view lineText(int line) const;
    // The first offset at or after `offset` that is not white space.
    std::size_t skipWhiteSpace(std::size_t offset) const;

private:
    std::string text;
    std::vector<std::size_t> lineStarts;
};

}  // namespace Inspect
