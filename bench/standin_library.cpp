#include "standin_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <stdexcept>

#include "kestrin_standin/standin.h"

namespace VarnixBench {
namespace {

void KESTRIN_CDECL dropRecord(void*, int32_t, const char*, const char*, const char*, int32_t) {}

#if defined(_WIN32)
void* openLibrary(const std::string& path) {
    return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
}
std::string lastLibraryError() {
    return "Windows error " + std::to_string(GetLastError());
}
void* findSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
void closeLibrary(void* handle) {
    FreeLibrary(static_cast<HMODULE>(handle));
}
// kestrin.dll, which varnix.dll loaded beside itself; its own exports are found only there.
void* openServicesOf(void*) {
    return reinterpret_cast<void*>(LoadLibraryA("kestrin.dll"));
}
#else
void* openLibrary(const std::string& path) {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
std::string lastLibraryError() {
    return dlerror();
}
void* findSymbol(void* handle, const char* name) {
    return dlsym(handle, name);
}
void closeLibrary(void* handle) {
    dlclose(handle);
}
// The library's handle finds the exports of what it was linked with, libkestrin.so included.
void* openServicesOf(void* library) {
    return library;
}
#endif

template <class Fn>
Fn findFunction(void* handle, const char* name) {
    auto* function = reinterpret_cast<Fn>(findSymbol(handle, name));
    if (!function) throw std::runtime_error(std::string("the library exports no ") + name);
    return function;
}

}  // namespace

StandinLibrary::StandinLibrary(const std::string& path) {
    // This binary does not export its free host, so the library's Kestrin calls bind
    // to libkestrin.so; the benchmark checks that before it measures.
    handle = openLibrary(path);
    if (!handle) throw std::runtime_error("cannot load " + path + ": " + lastLibraryError());
    try {
        loadPresetCollection = findFunction<LoadPresetCollectionFn>(handle, "loadPresetCollection");
        void* services = openServicesOf(handle);
        if (!services) throw std::runtime_error("cannot find the Kestrin library that " + path + " loaded");
        findFunction<decltype(&kestrinSetLogSink)>(services, "kestrinSetLogSink")(dropRecord, nullptr);
        if (services != handle) closeLibrary(services);
    } catch (...) {
        closeLibrary(handle);
        throw;
    }
}

StandinLibrary::~StandinLibrary() {
    closeLibrary(handle);
}

}  // namespace VarnixBench
