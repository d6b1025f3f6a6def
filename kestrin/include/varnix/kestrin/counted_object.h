// CObject: the counted base of the objects a library implements (compiled into
// each library that uses it, from kestrin/src/object.cpp). Not a host header:
// hosts use objects through their interfaces only.
//
// Construction gives a CObject a count of 1, owned by its creator (makeObject
// hands it to a holder); the release() that brings the count to 0 calls
// destroy(), which deletes the object through its virtual destructor.
#pragma once

#include <atomic>
#include <cstdint>

#include "varnix/kestrin/object.h"

namespace Kestrin {

// Operation table: addRef, release, virtual destructor, destroy.
class CObject : public IObject {
public:
    CObject() noexcept = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    int32_t addRef() noexcept override;
    int32_t release() noexcept override;
    virtual ~CObject();
    // Disposes of the object once its count has reached zero.
    virtual void destroy() noexcept;

private:
    std::atomic<int32_t> refCount{1};
};

static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t), "refCount must be a plain 32-bit counter");

}  // namespace Kestrin
