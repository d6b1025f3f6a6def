/*
 * Builds JSON by appending to one string, with no tree in memory. Each value, key and opening
 * bracket first goes through separate, which decides from the state of the innermost open scope
 * whether a comma is due.
 */
#include "json_writer.h"

#include <cstdio>

#include "quoted_text.h"

namespace Inspect {

// For {"a":1,"b":2} the key a finds the scope new and adds no comma, 1 follows a key and adds
// none, and the key b finds the scope in use and adds one.
void JsonWriter::separate() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!firstInScope.empty()) {
        if (!firstInScope.back()) out += ',';
        firstInScope.back() = false;
    }
}

JsonWriter& JsonWriter::open(char bracket) {
    separate();
    out += bracket;
    firstInScope.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    out += bracket;
    // Needs a scope that is still open: pop_back on an empty vector is undefined.
    firstInScope.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    // Written as a value to get its comma and escaping. afterKey is set only afterwards, or this
    // call would use it up itself.
    value(name);
    out += ':';
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    out += '"';
    for (char c : validUtf8(text)) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // char may be signed; without the cast, bytes from 0x80 up would be negative and
                // be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return *this;
}

JsonWriter& JsonWriter::value(long long number) {
    separate();
    out += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out += "null";
    return *this;
}

}  // namespace Inspect
