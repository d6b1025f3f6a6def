// varnix.dll loaded and unloaded the way plug-in and per-job hosts use it: each
// cycle loads the DLL (and the stand-in kestrin.dll it imports), loads a
// collection, fails a load (the library throws and catches inside), releases
// everything and unloads. Nothing of the library may stay behind in the process.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "debug_output.h"
#include "process_footprint.h"
#include "varnix/varnix.h"

namespace {

constexpr int kCycles = 10000;
constexpr int kSettlingCycles = 50;  // Wine's own caches fill during the first cycles
// Committed memory moves with the heaps' own bookkeeping; the leak this guards
// against was about 19 KiB a cycle.
constexpr std::size_t kCommittedSlack = 2 * 1024 * 1024;

std::string besideThisProgram(const char* name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

std::string writeDocument(const char* name, const char* text) {
    const std::string path = besideThisProgram(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return path;
    std::fputs(text, file);
    std::fclose(file);
    return path;
}

const std::string& goodDocument() {
    static const std::string path = VARNIX_EXAMPLES_DIR "/presets.xml";
    return path;
}

const std::string& badNumberDocument() {
    static const std::string path = writeDocument("unload-bad-number.xml", R"(<PresetCollection>
  <P><Stream type="audio"><Bitrate>128000</Bitrate></Stream></P>
  <P><Stream type="video"><Width>1280</Width><Bitrate>fast</Bitrate></Stream></P>
</PresetCollection>)");
    return path;
}

// The DLL as one load of it: the module and its export, with the stand-in's
// records switched off (a failing load writes them on every cycle).
class LoadedLibrary {
public:
    LoadedLibrary() : module(LoadLibraryA(besideThisProgram("varnix.dll").c_str())), lastError(GetLastError()) {
        if (!module) return;
        load = reinterpret_cast<LoadPresetCollectionFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "loadPresetCollection")));
        create = reinterpret_cast<CreatePresetFn>(reinterpret_cast<void (*)()>(GetProcAddress(module, "createPreset")));
        saveCollection = reinterpret_cast<SavePresetCollectionFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, "savePresetCollection")));
        using SetLevelFn = void(KESTRIN_CDECL*)(int32_t);
        auto setLevel = reinterpret_cast<SetLevelFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kestrin.dll"), "kestrinSetLogLevel")));
        if (setLevel) setLevel(0);
    }
    ~LoadedLibrary() { unload(); }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return module && load; }
    DWORD errorOfLoad() const { return lastError; }
    void unload() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }

    // The result of loading `path`; the collection, if any, is kept in `out`.
    Varnix::Result loadInto(const std::string& path, Varnix::IPresetCollection** out) { return load(path.c_str(), out); }

    // Loads `path` and releases what it got; the number of presets, or -1 on FAILED.
    int32_t loadAndRelease(const std::string& path) { return loadAndRelease(path.c_str()); }
    int32_t loadAndRelease(const char* path) {
        Varnix::IPresetCollection* collection = nullptr;
        if (load(path, &collection) != Varnix::OK) return -1;
        const int32_t count = collection->getCount();
        collection->release();
        return count;
    }

    bool createAndRelease() {
        Varnix::IPreset* preset = nullptr;
        if (create(&preset) != Varnix::OK || !preset) return false;
        preset->release();
        return true;
    }
    Varnix::Result save() { return saveCollection(); }

private:
    HMODULE module;
    DWORD lastError;
    LoadPresetCollectionFn load = nullptr;
    CreatePresetFn create = nullptr;
    SavePresetCollectionFn saveCollection = nullptr;
};

void runCycle() {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded()) << "LoadLibrary failed, error " << library.errorOfLoad();
    EXPECT_EQ(library.loadAndRelease(goodDocument()), 15);
    EXPECT_EQ(library.loadAndRelease(badNumberDocument()), -1);
}

int cycleCount() {
    const char* text = std::getenv("VARNIX_UNLOAD_CYCLES");  // for a shorter run by hand
    return text ? std::atoi(text) : kCycles;
}

// The test's own first uses (its trace stack) happen while settling too.
void runCycles(int cycles) {
    for (int i = 0; i < cycles; ++i) {
        SCOPED_TRACE("cycle " + std::to_string(i + 1));
        ASSERT_NO_FATAL_FAILURE(runCycle());
    }
}

TEST(Unload, ManyCyclesLeaveNothingBehind) {
    ASSERT_NO_FATAL_FAILURE(runCycles(kSettlingCycles));
    const ProcessFootprint before = ProcessFootprint::now();
    const int cycles = cycleCount();
    ASSERT_NO_FATAL_FAILURE(runCycles(cycles));
    const ProcessFootprint after = ProcessFootprint::now();
    SCOPED_TRACE("before: " + before.describe() + "; after " + std::to_string(cycles) + " cycles: " + after.describe());
    EXPECT_EQ(after.lowestFreeTlsIndex, before.lowestFreeTlsIndex) << "a TLS index was not given back";
    EXPECT_EQ(after.lowestFreeHandle, before.lowestFreeHandle) << "handles left open";
    EXPECT_EQ(after.heapBlocks, before.heapBlocks) << "heap blocks left allocated";
    EXPECT_EQ(after.heapBytes, before.heapBytes);
    EXPECT_LE(after.committedBytes, before.committedBytes + kCommittedSlack) << "committed memory grew";
}

// Every TLS index of the process taken by the host: the library takes none, so it
// loads, loads a collection and fails a load as usual.
TEST(Unload, HostWithoutFreeTlsIndexes) {
    std::vector<DWORD> taken;
    for (DWORD index = TlsAlloc(); index != TLS_OUT_OF_INDEXES; index = TlsAlloc()) taken.push_back(index);
    ASSERT_FALSE(taken.empty());
    {
        LoadedLibrary library;
        EXPECT_TRUE(library.loaded()) << "LoadLibrary failed, error " << library.errorOfLoad();
        if (library.loaded()) {
            EXPECT_EQ(library.loadAndRelease(goodDocument()), 15);
            EXPECT_EQ(library.loadAndRelease(badNumberDocument()), -1);
        }
    }
    for (const DWORD index : taken) TlsFree(index);
}

// The host's errno (shared with the DLL through msvcrt.dll) and the thread's last
// error are as the host left them after each export, whatever the call did.
TEST(Unload, HostErrorStateUntouched) {
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    // Named before the host's values are set: making the paths sets the last error.
    const std::string good = goodDocument();
    const std::string badNumber = badNumberDocument();
    const std::string missing = besideThisProgram("no-such-collection.xml");
    const struct {
        const char* call;
        std::function<void()> run;
    } calls[] = {
        {"a load", [&] { EXPECT_EQ(library.loadAndRelease(good), 15); }},
        {"a load that failed on a number", [&] { EXPECT_EQ(library.loadAndRelease(badNumber), -1); }},
        {"a load of a missing file", [&] { EXPECT_EQ(library.loadAndRelease(missing), -1); }},
        {"a load of a null path", [&] { EXPECT_EQ(library.loadAndRelease(nullptr), -1); }},
        {"createPreset", [&] { EXPECT_TRUE(library.createAndRelease()); }},
        {"savePresetCollection", [&] { EXPECT_EQ(library.save(), Varnix::NOT_IMPLEMENTED); }},
    };
    for (const auto& call : calls) {
        errno = 12345;
        SetLastError(54321);
        call.run();
        const DWORD lastError = GetLastError();
        EXPECT_EQ(errno, 12345) << call.call;
        EXPECT_EQ(lastError, 54321u) << call.call;
    }
    errno = 12345;
    library.unload();
    EXPECT_EQ(errno, 12345) << "after FreeLibrary";
}

// Unloading while the host still holds a collection is the host's error: the DLL
// says so, with the number of its objects still alive, when it is unloaded. (The
// collection is not touched again: its code is gone.)
TEST(Unload, UnloadWithLiveObjectsIsReported) {
    const DebugOutputCapture capture;
    LoadedLibrary library;
    ASSERT_TRUE(library.loaded());
    Varnix::IPresetCollection* collection = nullptr;
    ASSERT_EQ(library.loadInto(goodDocument(), &collection), Varnix::OK);
    const int32_t objects = 1 + collection->getCount();  // the collection and its presets
    library.unload();
    bool named = false;
    for (const std::string& line : capture.lines()) {
        if (line.find("varnix.dll: unloaded while " + std::to_string(objects) + " of its objects are alive") == 0) {
            named = true;
        }
    }
    EXPECT_TRUE(named) << "no debug-output line names the " << objects << " live objects";
}

// The runtime's thread functions (once-routines, the unwinder's and the function-
// local statics' locks) set up for the first time by many threads at once: each
// cycle starts from a fresh load, and every thread throws inside the library
// (a failing load) from its first call on.
TEST(Unload, AFreshLoadUsedByManyThreadsAtOnce) {
    constexpr int kThreads = 8;
    constexpr int kCallsPerThread = 20;
    badNumberDocument();  // written before the threads start
    for (int cycle = 0; cycle < 5; ++cycle) {
        LoadedLibrary library;
        ASSERT_TRUE(library.loaded());
        std::atomic<bool> go{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                while (!go.load()) std::this_thread::yield();
                for (int call = 0; call < kCallsPerThread; ++call) {
                    if (library.loadAndRelease(badNumberDocument()) != -1) ++wrong;
                    if (library.loadAndRelease(goodDocument()) != 15) ++wrong;
                }
            });
        }
        go.store(true);
        for (std::thread& thread : threads) thread.join();
        EXPECT_EQ(wrong.load(), 0) << "cycle " << cycle;
    }
}

// Released first, nothing is reported.
TEST(Unload, UnloadAfterReleaseIsQuiet) {
    const DebugOutputCapture capture;
    {
        LoadedLibrary library;
        ASSERT_TRUE(library.loaded());
        EXPECT_EQ(library.loadAndRelease(goodDocument()), 15);
    }
    for (const std::string& line : capture.lines()) EXPECT_EQ(line.find("varnix.dll:"), std::string::npos) << line;
}

}  // namespace
