#include "host_under_test.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "allocation_fault.h"

#if defined(_WIN32)
#include <windows.h>

#include "host_heap_windows.h"
#else
#include <dlfcn.h>
#endif

namespace HostUnderTest {
namespace {

Exports loaded;

constexpr int32_t kRecordSlots = 64;
constexpr std::size_t kTextSize = 512;

struct Slot {
    int32_t severity;
    char text[kTextSize];
};

Slot slots[kRecordSlots];
// Counts records past the last slot too, so a reader has to cap it before indexing the array.
std::atomic<int32_t> received{0};
std::atomic<RecordHook> recordHook{nullptr};

void KESTRIN_CDECL storeRecord(void*, int32_t severity, const char*, const char* text, const char*, int32_t) {
    // fetch_add gives concurrent writers different indexes, so they do not fill the same slot. The
    // 65th record gets index 64 and is only counted.
    const int32_t index = received.fetch_add(1);
    if (index < kRecordSlots) {
        slots[index].severity = severity;
        std::strncpy(slots[index].text, text, kTextSize - 1);
        // strncpy writes no terminator once the text has 511 characters or more.
        slots[index].text[kTextSize - 1] = '\0';
    }
    // Loaded once, so a hook cleared by another thread cannot turn null between the test and the
    // call.
    if (const RecordHook hook = recordHook.load()) hook();
}

void* openLibrary(const std::string& path) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
    // RTLD_NOW makes an unresolved symbol fail here instead of at its first call.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

template <class Fn>
Fn symbol(void* library, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name)));
#else
    return reinterpret_cast<Fn>(dlsym(library, name));
#endif
}

std::string besideLibrary(const std::string& libraryPath, const char* fileName) {
    // "out/libvarnix.so" yields "out/"; a bare file name yields no directory and leaves the search
    // to the loader.
    const std::size_t slash = libraryPath.find_last_of("/\\");
    return (slash == std::string::npos ? std::string() : libraryPath.substr(0, slash + 1)) + fileName;
}

}  // namespace

bool open(const std::string& libraryPath, std::string& error) {
    void* varnix = openLibrary(libraryPath);
#if defined(_WIN32)
    void* kestrin = openLibrary(besideLibrary(libraryPath, "kestrin.dll"));
#else
    void* kestrin = openLibrary(besideLibrary(libraryPath, "libkestrin.so"));
#endif
    if (!varnix || !kestrin) {
        error = "cannot load " + libraryPath + " and the stand-in Kestrin beside it";
        return false;
    }
    loaded.createPreset = symbol<CreatePresetFn>(varnix, "createPreset");
    loaded.loadPresetCollection = symbol<LoadPresetCollectionFn>(varnix, "loadPresetCollection");
    loaded.liveHostObjects = symbol<decltype(loaded.liveHostObjects)>(kestrin, "kestrinLiveObjectCount");
    loaded.itemCount = symbol<decltype(loaded.itemCount)>(kestrin, "kestrinDictionaryItemCount");
    loaded.itemAt = symbol<decltype(loaded.itemAt)>(kestrin, "kestrinDictionaryItemAt");
    loaded.setLogLevel = symbol<decltype(loaded.setLogLevel)>(kestrin, "kestrinSetLogLevel");
    auto setSink = symbol<void(KESTRIN_CDECL*)(KestrinLogSink, void*)>(kestrin, "kestrinSetLogSink");
    if (!loaded.createPreset || !loaded.loadPresetCollection || !loaded.liveHostObjects || !loaded.itemCount ||
        !loaded.itemAt || !loaded.setLogLevel || !setSink) {
        error = "an export is missing";
        return false;
    }
    setSink(&storeRecord, nullptr);
#if defined(_WIN32)
    if (!HostHeap::separate(besideLibrary(libraryPath, "kestrin.dll"), error)) return false;
#endif
    return AllocationFault::install(libraryPath, error);
}

const Exports& exports() {
    return loaded;
}

void setRecordHook(RecordHook hook) {
    recordHook.store(hook);
}

void clearRecords() {
    received.store(0);
}

int32_t recordCount() {
    return received.load();
}

std::vector<Record> records() {
    std::vector<Record> kept;
    const int32_t count = std::min(received.load(), kRecordSlots);
    for (int32_t i = 0; i < count; ++i) kept.push_back({slots[i].severity, slots[i].text});
    return kept;
}

}  // namespace HostUnderTest
