// The bytes a dictionary item is expected to hold, built the way the library
// stores them: 32-bit integers in machine order, texts without a terminator.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes integerBytes(std::initializer_list<int32_t> values) {
    Bytes bytes(values.size() * sizeof(int32_t));
    std::size_t at = 0;
    for (int32_t value : values) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
        at += sizeof value;
    }
    return bytes;
}

inline Bytes textBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
