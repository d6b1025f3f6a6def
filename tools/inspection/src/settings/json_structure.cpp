#include "settings/json_structure.h"

#include <set>
#include <vector>

namespace Varnix::Inspection {
namespace {

// One open object or array, with the keys its object has had.
struct Level {
    bool object = false;
    bool expectsKey = false;  // an object after '{' or ','
    std::set<std::string, std::less<>> keys;
};

// The end of the string starting at the quote `at` (one past its closing quote), or npos.
std::size_t stringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<JsonFlaw> jsonStructureFlaw(std::string_view text, int maxDepth) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return JsonFlaw{nul, "a NUL byte, which no settings file holds: remove it and anything after it that is no JSON"};
    }
    std::vector<Level> open;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '{' || c == '[') {
            if (static_cast<int>(open.size()) >= maxDepth) {
                return JsonFlaw{at, "nested more than " + std::to_string(maxDepth) +
                                        " levels deep: the settings are one object of checks, such as "
                                        "{\"checks\": {\"substring-name\": \"off\"}}"};
            }
            open.push_back(Level{c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            if (!open.empty()) open.pop_back();
        } else if (c == ',') {
            if (!open.empty() && open.back().object) open.back().expectsKey = true;
        } else if (c == '"') {
            const std::size_t end = stringEnd(text, at);
            if (end == std::string_view::npos) return std::nullopt;  // the parser tells the syntax error
            if (!open.empty() && open.back().expectsKey) {
                open.back().expectsKey = false;
                const std::string_view key = text.substr(at, end - at);  // as written, quotes and escapes included
                if (!open.back().keys.emplace(key).second) {
                    return JsonFlaw{at, "the key " + std::string(key) +
                                            " is written twice in one object, and only one of them would count: "
                                            "keep one"};
                }
            }
            at = end - 1;
        }
    }
    return std::nullopt;
}

}  // namespace Varnix::Inspection
