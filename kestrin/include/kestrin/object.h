// The Kestrin object model: every object that crosses a library boundary is an
// IObject with an intrusive, atomic reference count.
//
// Ownership: construction gives a CObject a count of 1, owned by its creator.
// Every holder owns exactly one reference and gives it back with one release();
// the release() that brings the count to 0 destroys the object. Objects are
// never deleted through an interface pointer (interfaces have no virtual
// destructor); a CObject deletes itself in destroy().
#pragma once

#include <atomic>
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
