// Plays the host: loads the built library at run time, finds its three exports by
// name and drives the objects through their interfaces, using only public headers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "kestrin_standin/standin.h"
#include "varnix/varnix.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// The path of the library under test, set by main from the command line.
extern std::string libraryPath;

class SharedLibrary {
public:
    explicit SharedLibrary(const std::string& path) {
#if defined(_WIN32)
        handle = LoadLibraryA(path.c_str());
#else
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    }
    ~SharedLibrary() {
#if defined(_WIN32)
        if (handle) FreeLibrary(static_cast<HMODULE>(handle));
#else
        if (handle) dlclose(handle);
#endif
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle != nullptr; }
    template <class Fn>
    Fn find(const char* name) const {
#if defined(_WIN32)
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name)));
#else
        return reinterpret_cast<Fn>(dlsym(handle, name));
#endif
    }

private:
    void* handle = nullptr;
};

// The stand-in Kestrin's read-back exports (kestrin_standin/standin.h).
typedef int32_t(KESTRIN_CDECL* ItemCountFn)(Kestrin::IDictionary*);
typedef int32_t(KESTRIN_CDECL* ItemAtFn)(Kestrin::IDictionary*, uint32_t, KestrinItemView*);
typedef int32_t(KESTRIN_CDECL* LiveObjectCountFn)();

// The stand-in Kestrin beside the library under test; the library has already
// loaded it, so this is the same instance.
inline std::string standinKestrinPath() {
    const std::size_t slash = libraryPath.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : libraryPath.substr(0, slash + 1);
#if defined(_WIN32)
    return folder + "kestrin.dll";
#else
    return folder + "libkestrin.so";
#endif
}

class HostIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(varnix.loaded()) << "cannot load " << libraryPath;
        createPreset = varnix.find<CreatePresetFn>("createPreset");
        loadPresetCollection = varnix.find<LoadPresetCollectionFn>("loadPresetCollection");
        savePresetCollection = varnix.find<SavePresetCollectionFn>("savePresetCollection");
        ASSERT_NE(createPreset, nullptr);
        ASSERT_NE(loadPresetCollection, nullptr);
        ASSERT_NE(savePresetCollection, nullptr);
    }

    std::string writeFile(const std::string& name, const std::string& content) {
        std::ofstream file(name, std::ios::binary);
        file << content;
        return name;
    }

    SharedLibrary varnix{libraryPath};
    CreatePresetFn createPreset = nullptr;
    LoadPresetCollectionFn loadPresetCollection = nullptr;
    SavePresetCollectionFn savePresetCollection = nullptr;
};
