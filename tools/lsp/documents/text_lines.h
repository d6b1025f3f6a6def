// Where each line of a text starts, as an editor counts lines: "\n", "\r\n" and a
// lone "\r" each end one. Built once per text, in one pass.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace Varnix::LanguageServer {

class TextLines {
public:
    TextLines() : starts{0} {}
    explicit TextLines(std::string_view text);

    std::size_t count() const { return starts.size(); }
    std::size_t start(std::size_t line) const { return starts[line]; }
    // One past the line's last byte, not counting its line break.
    std::size_t end(std::size_t line) const { return ends[line]; }
    // The line that holds the byte at `offset` (a line break belongs to its line).
    std::size_t lineOf(std::size_t offset) const;

private:
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;
};

}  // namespace Varnix::LanguageServer
