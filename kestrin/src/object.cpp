#include "varnix/kestrin/counted_object.h"

namespace Kestrin {

int32_t CObject::addRef() noexcept {
    return refCount.fetch_add(1, std::memory_order_seq_cst) + 1;
}

int32_t CObject::release() noexcept {
    // Decide on the value this decrement produced: a second read could see
    // another thread's change and destroy twice or never.
    const int32_t remaining = refCount.fetch_sub(1, std::memory_order_seq_cst) - 1;
    if (remaining == 0) destroy();
    return remaining;
}

CObject::~CObject() = default;

void CObject::destroy() noexcept {
    delete this;
}

}  // namespace Kestrin
