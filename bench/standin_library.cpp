#include "standin_library.h"

#include <dlfcn.h>

#include <stdexcept>

#include "kestrin_standin/standin.h"

namespace VarnixBench {
namespace {

void KESTRIN_CDECL dropRecord(void*, int32_t, const char*, const char*, const char*, int32_t) {}

template <class Fn>
Fn findFunction(void* handle, const char* name) {
    auto* function = reinterpret_cast<Fn>(dlsym(handle, name));
    if (!function) throw std::runtime_error(std::string("the library exports no ") + name);
    return function;
}

}  // namespace

StandinLibrary::StandinLibrary(const std::string& path) {
    // This binary does not export its free host, so the library's Kestrin calls bind
    // to libkestrin.so; the benchmark checks that before it measures.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("cannot load " + path + ": " + dlerror());
    try {
        loadPresetCollection = findFunction<LoadPresetCollectionFn>(handle, "loadPresetCollection");
        findFunction<decltype(&kestrinSetLogSink)>(handle, "kestrinSetLogSink")(dropRecord, nullptr);
    } catch (...) {
        dlclose(handle);
        throw;
    }
}

StandinLibrary::~StandinLibrary() {
    dlclose(handle);
}

}  // namespace VarnixBench
