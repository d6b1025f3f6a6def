// The host's parameter dictionaries and their items, as Varnix calls them.
#pragma once

#if defined(VARNIX_KESTRIN_SDK_HEADERS)
// The host's own Kestrin SDK declares these (VARNIX_KESTRIN_SDK_HEADERS in the
// host guide).
#include <cstdint>
#include <kestrin/dictionary.h>
// What the library's items rely on, checked against the SDK's declarations.
static_assert(sizeof(Kestrin::ItemInfo) == 8, "the SDK's ItemInfo is two 32-bit fields");
static_assert(static_cast<int32_t>(Kestrin::ItemType::String) == 1 &&
                  static_cast<int32_t>(Kestrin::ItemType::Binary) == 3 &&
                  static_cast<int32_t>(Kestrin::ItemType::Rational) == 4,
              "the SDK's item type codes");
#else

#include <cstdint>

#include "varnix/kestrin/object.h"

namespace Kestrin {

// Type of a dictionary item and the form of the bytes handed to setValue.
enum class ItemType : int32_t {
    String = 1,    // the bytes of a text, no terminator
    Binary = 3,    // one or more 32-bit integers, machine byte order
    Rational = 4,  // two 32-bit integers: first, then second
};

// Filled by IDictionaryItem::getInfo. Only `type` is read by Varnix.
struct ItemInfo {
    int32_t reserved;
    ItemType type;
};
static_assert(sizeof(ItemInfo) == 8, "ItemInfo is two 32-bit fields");

// Operation table: addRef, release, getInfo, (3), (4), setValue.
class IDictionaryItem : public IObject {
public:
    virtual int32_t getInfo(ItemInfo* info) = 0;
    virtual void reservedSlot3() = 0;
    virtual void reservedSlot4() = 0;
    // Copies `length` bytes from `buffer`; the buffer is gone after the call.
    virtual int32_t setValue(const void* buffer, uint32_t length) = 0;

protected:
    ~IDictionaryItem() = default;
};

// Operation table: addRef, release, (2), addItem.
class IDictionary : public IObject {
public:
    virtual void reservedSlot2() = 0;
    // Adds an item under `key`; 0 means *out holds an item with one reference
    // for the caller. The caller releases whatever *out holds afterwards.
    virtual int32_t addItem(const char* key, ItemType type, IDictionaryItem** out) = 0;

protected:
    ~IDictionary() = default;
};

}  // namespace Kestrin

#endif  // VARNIX_KESTRIN_SDK_HEADERS
