// makeObject<T>(args...): the one way to create a counted object. The object is
// born with one reference (see object.h); the returned holder owns exactly that
// one, so nothing leaks and nothing is counted twice. Throws what `new T` throws.
//
//   auto preset = makeObject<CPreset>();      // count 1, owned by `preset`
//   *out = makeObject<Logger>().detach();     // that reference handed to a receiver
#pragma once

#include <utility>

#include "varnix/kestrin/object_ptr.h"

namespace Kestrin {

template <class T, class... Args>
CObjectPtr<T> makeObject(Args&&... args) {
    return CObjectPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

}  // namespace Kestrin
