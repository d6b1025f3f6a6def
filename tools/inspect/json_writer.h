// A small streaming JSON writer: compact output, texts as valid UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Inspect {

class JsonWriter {
public:
    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }
    JsonWriter& key(std::string_view name);
    JsonWriter& value(std::string_view text);
    // Without this overload a string literal would go to value(bool), since a pointer converts to
    // bool by a built-in conversion, which is preferred to making a string_view.
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(long long number);
    JsonWriter& value(bool flag);
    JsonWriter& null();

    const std::string& text() const { return out; }

private:
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);
    void separate();

    std::string out;
    // One entry for each open object or array, innermost last, true until something is written in
    // it. Empty at the top level, where no commas are added.
    std::vector<bool> firstInScope;
    bool afterKey = false;
};

}  // namespace Inspect
