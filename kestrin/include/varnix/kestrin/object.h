// The Kestrin object model: every object that crosses a library boundary is an
// IObject with an intrusive, atomic reference count.
//
// Ownership: an object handed out carries one reference for its receiver. Every
// holder owns exactly one reference and gives it back with one release(); the
// release() that brings the count to 0 destroys the object. Objects are never
// deleted through an interface pointer (interfaces have no virtual destructor).
#pragma once

#if defined(VARNIX_KESTRIN_SDK_HEADERS)
// The host's own Kestrin SDK declares these (VARNIX_KESTRIN_SDK_HEADERS in the
// host guide).
#include <kestrin/object.h>
#else

#include <cstdint>

namespace Kestrin {

// Operation table: addRef, release. Hosts call these by position.
class IObject {
public:
    // Adds one reference; returns the count after the addition.
    virtual int32_t addRef() = 0;
    // Gives one reference back; returns the count after the subtraction.
    virtual int32_t release() = 0;

protected:
    ~IObject() = default;
};

}  // namespace Kestrin

#endif  // VARNIX_KESTRIN_SDK_HEADERS
