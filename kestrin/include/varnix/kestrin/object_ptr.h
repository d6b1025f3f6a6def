// CObjectPtr<T>: owns one reference to an IObject-derived interface, or nothing.
//
//   CObjectPtr<T> p(raw);        takes a new reference (addRef) on raw
//   CObjectPtr<T>::adopt(raw)    takes over a reference the caller already owns
//   p = raw / p = other          takes the new reference first, then gives the old one back
//   p.put()                      gives back what it held and yields T** for a function that
//                                stores an object already carrying one reference for us
//   p.copyTo(out)                stores the pointer in *out with a new reference for the
//                                receiver, as an out-pointer hands an object on
//   p.get(), p->                 the pointer, no new reference
//   p.reset(), ~CObjectPtr       gives back the reference it holds
#pragma once

#if defined(VARNIX_KESTRIN_SDK_HEADERS)
// The host's own Kestrin SDK declares these (VARNIX_KESTRIN_SDK_HEADERS in the
// host guide).
#include <kestrin/object_ptr.h>
#else

#include <utility>

namespace Kestrin {

template <class T>
class CObjectPtr {
public:
    CObjectPtr() noexcept = default;
    explicit CObjectPtr(T* object) noexcept : pointer(object) { addRefHeld(); }
    CObjectPtr(const CObjectPtr& other) noexcept : pointer(other.pointer) { addRefHeld(); }
    CObjectPtr(CObjectPtr&& other) noexcept : pointer(other.pointer) { other.pointer = nullptr; }
    ~CObjectPtr() { reset(); }

    static CObjectPtr adopt(T* object) noexcept {
        CObjectPtr holder;
        holder.pointer = object;
        return holder;
    }

    CObjectPtr& operator=(T* object) noexcept {
        // The new reference is taken before the old one is given back, so that
        // assigning the object already held can never destroy it.
        if (object) object->addRef();
        T* old = pointer;
        pointer = object;
        if (old) old->release();
        return *this;
    }
    CObjectPtr& operator=(const CObjectPtr& other) noexcept { return *this = other.pointer; }
    CObjectPtr& operator=(CObjectPtr&& other) noexcept {
        if (this != &other) {
            T* old = pointer;
            pointer = other.pointer;
            other.pointer = nullptr;
            if (old) old->release();
        }
        return *this;
    }

    void reset() noexcept {
        T* old = pointer;
        pointer = nullptr;
        if (old) old->release();
    }

    T** put() noexcept {
        reset();
        return &pointer;
    }

    // Hands a new reference out through an out-pointer: addRef, then *out = pointer
    // (null when the holder is empty). `out` must not be null.
    template <class U>
    void copyTo(U** out) const noexcept {
        addRefHeld();
        *out = pointer;
    }

    // Gives up ownership without releasing: the caller now owns the reference.
    T* detach() noexcept { return std::exchange(pointer, nullptr); }

    T* get() const noexcept { return pointer; }
    T* operator->() const noexcept { return pointer; }
    T& operator*() const noexcept { return *pointer; }
    explicit operator bool() const noexcept { return pointer != nullptr; }

private:
    void addRefHeld() const noexcept {
        if (pointer) pointer->addRef();
    }

    T* pointer = nullptr;
};

}  // namespace Kestrin

#endif  // VARNIX_KESTRIN_SDK_HEADERS
