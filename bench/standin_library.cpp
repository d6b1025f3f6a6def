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
    // Its own dependencies first: its Kestrin calls must never bind to this binary's host.
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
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
