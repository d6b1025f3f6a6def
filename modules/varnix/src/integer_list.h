// IntegerList: the stored form of a "|"-separated integer list, built without a
// heap allocation for lists of up to 16 integers (every list a realistic preset
// holds); longer ones spill over. readIntegerList is the one reading of such a
// text, for the stream reader and for the tests and fuzzer that check it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "integer_text.h"

namespace Varnix {

class IntegerList {
public:
    void add(int32_t value) {
        if (count < kInline && spilled.empty()) {
            inlineValues[count++] = value;
            return;
        }
        if (spilled.empty()) spilled.assign(inlineValues, inlineValues + count);
        spilled.push_back(value);
        ++count;
    }
    const int32_t* data() const noexcept { return spilled.empty() ? inlineValues : spilled.data(); }
    std::size_t size() const noexcept { return count; }
    uint32_t byteLength() const noexcept { return static_cast<uint32_t>(count * sizeof(int32_t)); }

private:
    static constexpr std::size_t kInline = 16;
    int32_t inlineValues[kInline];
    std::vector<int32_t> spilled;
    std::size_t count = 0;
};

// "|"-separated decimal integers, each read by parseDecimalInt, in text order; an
// empty text gives no values. The first bad piece ends the reading with its exception.
inline IntegerList readIntegerList(std::string_view text) {
    IntegerList values;
    forEachListInteger(text, [&values](int32_t value) { values.add(value); });
    return values;
}
// The same for a text that ends at its zero byte, read without its length.
[[gnu::always_inline]] inline IntegerList readIntegerList(const char* text) {
    IntegerList values;
    forEachListInteger(text, [&values](int32_t value) { values.add(value); });
    return values;
}

}  // namespace Varnix
