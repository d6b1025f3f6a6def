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
