// ObjectArray<T>: an ordered, growable array of CObjectPtr<T> holders.
// Growth is by half the old capacity (rounded down), or to the needed size if
// that is larger: 1, 2, 3, 4, 6, 9, 13, 19, 28, ... An append that cannot get
// memory throws before anything has changed.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "varnix/kestrin/object_ptr.h"

namespace Varnix {

template <class T>
class ObjectArray {
public:
    using Holder = Kestrin::CObjectPtr<T>;

    ObjectArray() noexcept = default;
    ObjectArray(const ObjectArray&) = delete;
    ObjectArray& operator=(const ObjectArray&) = delete;
    ~ObjectArray() { clear(); }

    uint32_t size() const noexcept { return count; }
    const Holder& at(uint32_t index) const noexcept { return slots[index]; }

    // Appends with a reference of the array's own.
    void append(T* object) {
        if (count == allocated) grow(count + 1);
        new (&slots[count]) Holder(object);
        ++count;
    }

    // Appends with the holder's reference, taken over only once the array has room:
    // when growing fails the holder still owns it.
    template <class U>
    void appendTakingOver(Kestrin::CObjectPtr<U>& holder) {
        if (count == allocated) grow(count + 1);
        new (&slots[count]) Holder(Holder::adopt(holder.detach()));
        ++count;
    }

    // Releases the entries first to last, then frees the storage.
    void clear() noexcept {
        for (uint32_t i = 0; i < count; ++i) slots[i].reset();
        for (uint32_t i = 0; i < count; ++i) slots[i].~Holder();
        ::operator delete(slots);
        slots = nullptr;
        count = 0;
        allocated = 0;
    }

private:
    static uint32_t grownCapacity(uint32_t old, uint32_t needed) noexcept {
        const uint64_t grown = uint64_t{old} + old / 2;
        return grown > needed ? static_cast<uint32_t>(grown) : needed;
    }

    void grow(uint32_t needed) {
        const uint32_t newCapacity = grownCapacity(allocated, needed);
        auto* fresh = static_cast<Holder*>(::operator new(sizeof(Holder) * std::size_t{newCapacity}));
        for (uint32_t i = 0; i < count; ++i) {
            new (&fresh[i]) Holder(std::move(slots[i]));
            slots[i].~Holder();
        }
        ::operator delete(slots);
        slots = fresh;
        allocated = newCapacity;
    }

    Holder* slots = nullptr;
    uint32_t count = 0;
    uint32_t allocated = 0;
};

}  // namespace Varnix
