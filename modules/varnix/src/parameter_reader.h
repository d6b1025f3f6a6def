// readParameter: one parameter's text, converted and stored as one item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dictionary_writer.h"
#include "integer_list.h"
#include "integer_text.h"
#include "varnix/kestrin/dictionary.h"
#include "name_parsing.h"
#include "varnix_shared/stream_vocabulary.h"

namespace Varnix {

inline void writeInteger(Kestrin::IDictionary* dictionary, const StreamParameter& parameter, int32_t value) {
    writeItem(dictionary, parameter.key, itemTypeOf(parameter.conversion), &value, sizeof value);
}

// Converts first, so a text that cannot be read creates no item. The text ends at
// its zero byte, as the parser's do: numbers are read without measuring it. Always inlined
// into the stream reader's loop, where g++ would call it: the call with its
// register saves cost about 25 instructions a parameter.
[[gnu::always_inline]] inline void readParameter(const StreamParameter& parameter, const char* text, Kestrin::IDictionary* dictionary) {
    switch (parameter.conversion) {
        case Conversion::CodecName:
            writeInteger(dictionary, parameter, parseCodec(text));
            return;
        case Conversion::Integer:
            writeInteger(dictionary, parameter, parseDecimalInt(text));
            return;
        case Conversion::IntegerList: {
            const IntegerList values = readIntegerList(text);
            writeItem(dictionary, parameter.key, itemTypeOf(parameter.conversion), values.data(), values.byteLength());
            return;
        }
        case Conversion::Text:
            writeItem(dictionary, parameter.key, itemTypeOf(parameter.conversion), text, static_cast<uint32_t>(std::strlen(text)));
            return;
        case Conversion::IntegerPair: {
            const IntegerPair pair = parseIntegerPair(text);
            const int32_t bytes[2] = {pair.first, pair.second};
            writeItem(dictionary, parameter.key, itemTypeOf(parameter.conversion), bytes, sizeof bytes);
            return;
        }
    }
}

}  // namespace Varnix
