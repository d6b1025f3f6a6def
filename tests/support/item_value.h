// One dictionary item as a test states it: its key, the type it was added with,
// and the bytes handed to setValue (none when setValue was never called).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>

#include "item_bytes.h"
#include "varnix/kestrin/dictionary.h"

struct ItemValue {
    std::string key;
    Kestrin::ItemType type{};
    std::optional<Bytes> bytes;

    bool operator==(const ItemValue& other) const {
        return key == other.key && type == other.type && bytes == other.bytes;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ItemValue& item) {
    out << item.key << " (type " << static_cast<int>(item.type) << ")";
    if (!item.bytes) return out << " no value";
    out << " [" << std::hex << std::setfill('0');
    for (unsigned char byte : *item.bytes) out << ' ' << std::setw(2) << static_cast<int>(byte);
    return out << " ]" << std::dec;
}

inline ItemValue binaryItem(const char* key, std::initializer_list<int32_t> values) {
    return {key, Kestrin::ItemType::Binary, integerBytes(values)};
}

inline ItemValue rationalItem(const char* key, int32_t first, int32_t second) {
    return {key, Kestrin::ItemType::Rational, integerBytes({first, second})};
}

inline ItemValue textItem(const char* key, const std::string& text) {
    return {key, Kestrin::ItemType::String, textBytes(text)};
}

inline ItemValue itemWithoutValue(const char* key, Kestrin::ItemType type) {
    return {key, type, std::nullopt};
}
