// A byte string whose size is fixed when it is made: up to kInline bytes live
// inside the owner, longer ones on the heap. Keys and most item values are short,
// so an item costs one allocation (itself) instead of one more per key and value.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

namespace KestrinStandin {

template <std::size_t kInline>
class SmallBytes {
public:
    SmallBytes() noexcept = default;
    // Copies length bytes from first; throws std::bad_alloc if a longer copy finds no memory.
    SmallBytes(const void* first, std::size_t length) : length_(length) {
        if (length > kInline) spilled_.reset(new unsigned char[length]);
        if (length) std::memcpy(storage(), first, length);
    }
    SmallBytes(const SmallBytes&) = delete;
    SmallBytes& operator=(const SmallBytes&) = delete;

    SmallBytes& operator=(SmallBytes&& other) noexcept {
        length_ = other.length_;
        spilled_ = std::move(other.spilled_);
        if (!spilled_ && length_) std::memcpy(inline_, other.inline_, length_);
        other.length_ = 0;
        return *this;
    }

    // Null while empty, as for a value that was never set.
    const unsigned char* data() const noexcept { return length_ ? storage() : nullptr; }
    std::size_t size() const noexcept { return length_; }

    bool equals(const void* bytes, std::size_t length) const noexcept {
        return length == length_ && (length == 0 || std::memcmp(storage(), bytes, length) == 0);
    }

private:
    unsigned char* storage() noexcept { return spilled_ ? spilled_.get() : inline_; }
    const unsigned char* storage() const noexcept { return spilled_ ? spilled_.get() : inline_; }

    std::size_t length_ = 0;
    std::unique_ptr<unsigned char[]> spilled_;
    unsigned char inline_[kInline];
};

}  // namespace KestrinStandin
