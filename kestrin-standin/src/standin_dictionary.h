// The stand-in dictionary: typed items with their bytes, in insertion order.
// Adding a key that is already present replaces that item in place with a new,
// empty one of the requested type. Safe to use from several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "varnix/kestrin/dictionary.h"
#include "varnix/kestrin/counted_object.h"
#include "varnix/kestrin/object_ptr.h"
#include "kestrin_standin/standin.h"
#include "standin_live_objects.h"
#include "small_bytes.h"

namespace KestrinStandin {

class DictionaryItem final : public Kestrin::IDictionaryItem, public Kestrin::CObject, private LiveObject {
public:
    // Throws std::bad_alloc when a long key finds no memory.
    DictionaryItem(const char* itemKey, Kestrin::ItemType itemType)
        : key(itemKey, std::strlen(itemKey) + 1), type(itemType) {}

    int32_t addRef() noexcept override { return CObject::addRef(); }
    int32_t release() noexcept override { return CObject::release(); }
    int32_t getInfo(Kestrin::ItemInfo* info) noexcept override;
    void reservedSlot3() noexcept override {}
    void reservedSlot4() noexcept override {}
    int32_t setValue(const void* buffer, uint32_t length) noexcept override;

    void view(KestrinItemView& out) const noexcept;
    bool hasSameKey(const DictionaryItem& other) const noexcept {
        return key.equals(other.key.data(), other.key.size());
    }

private:
    using ValueBytes = SmallBytes<32>;

    ~DictionaryItem() override = default;

    mutable std::mutex mutex;
    const SmallBytes<24> key;  // with its terminating zero
    const Kestrin::ItemType type;
    ValueBytes bytes;
};

class Dictionary final : public Kestrin::IDictionary, public Kestrin::CObject, private LiveObject {
public:
    int32_t addRef() noexcept override { return CObject::addRef(); }
    int32_t release() noexcept override { return CObject::release(); }
    void reservedSlot2() noexcept override {}
    int32_t addItem(const char* key, Kestrin::ItemType type, Kestrin::IDictionaryItem** out) noexcept override;

    int32_t itemCount() const noexcept;
    bool itemAt(uint32_t index, KestrinItemView& out) const noexcept;

private:
    // Room taken on the first addition: a stream's parameters fit without regrowing.
    static constexpr std::size_t kTypicalItemCount = 8;

    ~Dictionary() override = default;

    mutable std::mutex mutex;
    std::vector<Kestrin::CObjectPtr<DictionaryItem>> items;
};

}  // namespace KestrinStandin
