// The two ways the loader walks a document. The exported load walks unobserved,
// and every report, guarded by `if constexpr (Walk::observed)`, is compiled out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "varnix_model/load_observer.h"

namespace Varnix {

struct UnobservedWalk {
    static constexpr bool observed = false;
};

struct ObservedWalk {
    static constexpr bool observed = true;

    explicit ObservedWalk(LoadObserver& reportsTo) noexcept : observer(reportsTo) {}

    // After the first value that fails the load, the walk goes on without storing
    // anything or writing records, so that every later value is still reported.
    bool storing() const noexcept { return !failed; }
    void fail(const char* why) {
        if (failed) return;
        failed = true;
        failure = why;
    }

    LoadObserver& observer;
    bool failed = false;
    std::string failure;  // the reason the first failing value gave
    // Room for one value's pieces and integers, reused from value to value.
    std::vector<NumberPiece> pieces;
    std::vector<int32_t> values;
};

}  // namespace Varnix
