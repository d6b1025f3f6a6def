/*
 * Splits a text into two parallel lists, line starts and line ends, and finds a line by binary
 * search over the starts. For "a\r\nb\rc" the starts are 0, 3, 5 and the ends 1, 4, 6.
 */
#include "text_lines.h"

#include <algorithm>
#include <cstring>

namespace Varnix::LanguageServer {

TextLines::TextLines(std::string_view text) : starts{0} {
    const char* const begin = text.data();
    const char* const finish = begin + text.size();
    const char* at = begin;
    while (at < finish) {
        const void* found = std::memchr(at, '\n', static_cast<std::size_t>(finish - at));
        const char* newline = found ? static_cast<const char*>(found) : finish;
        // A lone "\r" also ends a line; look for it only in the stretch before the "\n".
        for (const char* cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(newline - at)));
             cr != nullptr && cr + 1 < newline;
             cr = static_cast<const char*>(std::memchr(cr + 1, '\r', static_cast<std::size_t>(newline - cr - 1)))) {
            ends.push_back(static_cast<std::size_t>(cr - begin));
            starts.push_back(static_cast<std::size_t>(cr + 1 - begin));
        }
        if (newline == finish) {
            // The loop above leaves a "\r" that is the text's last byte; it ends its line here and
            // opens an empty one after it.
            const bool endsWithCr = finish > at && finish[-1] == '\r';
            ends.push_back(static_cast<std::size_t>(finish - begin) - (endsWithCr ? 1 : 0));
            if (endsWithCr) starts.push_back(text.size());
            break;
        }
        const bool crlf = newline > at && newline[-1] == '\r';
        ends.push_back(static_cast<std::size_t>(newline - begin) - (crlf ? 1 : 0));
        starts.push_back(static_cast<std::size_t>(newline + 1 - begin));
        at = newline + 1;
    }
    // An empty text, or one that ends in "\n", has a last start with no end yet: "a\n" has starts
    // 0, 2 and only the end 1.
    if (ends.size() < starts.size()) ends.push_back(text.size());
}

std::size_t TextLines::lineOf(std::size_t offset) const {
    // The first start is 0, so the search lands past it and taking one off can't underflow.
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    return static_cast<std::size_t>(after - starts.begin()) - 1;
}

}  // namespace Varnix::LanguageServer
