// readParameter: one parameter's text, converted and stored as one item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary_writer.h"
#include "integer_text.h"
#include "kestrin/dictionary.h"
#include "names.h"
#include "varnix_model/stream_vocabulary.h"

namespace Varnix {

// The stored form of an integer list, built without a heap allocation for lists of
// up to 16 integers (every list a realistic preset holds); longer ones spill over.
class IntegerListBytes {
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
    uint32_t byteLength() const noexcept { return static_cast<uint32_t>(count * sizeof(int32_t)); }

private:
    static constexpr std::size_t kInline = 16;
    int32_t inlineValues[kInline];
    std::vector<int32_t> spilled;
    std::size_t count = 0;
};

inline void writeInteger(Kestrin::IDictionary* dictionary, const char* key, int32_t value) {
    writeItem(dictionary, key, Kestrin::ItemType::Binary, &value, sizeof value);
}

// Converts first, so a text that cannot be read creates no item.
inline void readParameter(const StreamParameter& parameter, std::string_view text, Kestrin::IDictionary* dictionary) {
    switch (parameter.conversion) {
        case Conversion::CodecName:
            writeInteger(dictionary, parameter.key, parseCodec(text));
            return;
        case Conversion::Integer:
            writeInteger(dictionary, parameter.key, parseDecimalInt(text));
            return;
        case Conversion::IntegerList: {
            IntegerListBytes values;
            forEachListInteger(text, [&values](int32_t value) { values.add(value); });
            writeItem(dictionary, parameter.key, Kestrin::ItemType::Binary, values.data(), values.byteLength());
            return;
        }
        case Conversion::Text:
            writeItem(dictionary, parameter.key, Kestrin::ItemType::String, text.data(), static_cast<uint32_t>(text.size()));
            return;
        case Conversion::IntegerPair: {
            const IntegerPair pair = parseIntegerPair(text);
            const int32_t bytes[2] = {pair.first, pair.second};
            writeItem(dictionary, parameter.key, Kestrin::ItemType::Rational, bytes, sizeof bytes);
            return;
        }
    }
}

}  // namespace Varnix
