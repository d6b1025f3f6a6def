// The built libvarnix.so, loaded at run time the way a host loads it, so that its
// calls reach the stand-in Kestrin library it was linked with rather than the
// cost-free host of the benchmark binary. The stand-in's log records go to a sink
// that drops them, so the run's output stays readable.
#pragma once

#include <string>

#include "varnix/varnix.h"

namespace VarnixBench {

class StandinLibrary {
public:
    // Throws std::runtime_error when the library or one of its functions is missing.
    explicit StandinLibrary(const std::string& path);
    ~StandinLibrary();
    StandinLibrary(const StandinLibrary&) = delete;
    StandinLibrary& operator=(const StandinLibrary&) = delete;

    LoadPresetCollectionFn loadPresetCollection = nullptr;

private:
    void* handle = nullptr;
};

}  // namespace VarnixBench
