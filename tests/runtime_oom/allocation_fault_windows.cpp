// Patches the import address tables of varnix.dll and of the stand-in kestrin.dll:
// their calls of msvcrt's malloc, calloc, realloc and _strdup go through counting
// functions that can fail, and their calls of free are counted. Each DLL's
// statically linked C++ runtime (operator new, the exception allocator, the
// locale) allocates through these same entries, so it is swept with its DLL. The
// stand-in's entries already lead to its own heap (host_heap_windows.h); the
// failures come in front of that.
#include <windows.h>

#include <atomic>

#include "allocation_fault.h"
#include "import_table_windows.h"

namespace AllocationFault {
namespace {

using MallocFn = void*(__cdecl*)(size_t);
using CallocFn = void*(__cdecl*)(size_t, size_t);
using ReallocFn = void*(__cdecl*)(void*, size_t);
using StrdupFn = char*(__cdecl*)(const char*);
using FreeFn = void(__cdecl*)(void*);

// What a module's import entries held before: each patched module keeps its own.
struct Originals {
    MallocFn malloc = nullptr;
    CallocFn calloc = nullptr;
    ReallocFn realloc = nullptr;
    StrdupFn strdup = nullptr;
    FreeFn free = nullptr;
};

// The library and the stand-in host, whose allocations are counted when armed.
enum PatchedModule { kLibrary, kStandin, kPatchedModules };
Originals originals[kPatchedModules];

std::atomic<DWORD> armedThread{0};
PatchedModule armedModule = kLibrary;
uint64_t failAt = 0;  // these two are touched only by the armed thread while it is armed
Failure failureMode = Failure::FromThenOn;
Window window;

bool armedFor(PatchedModule module) {
    return armedThread.load(std::memory_order_relaxed) == GetCurrentThreadId() && armedModule == module;
}

// Counts one allocation call of the armed thread; true when it is to fail.
bool failsNow(PatchedModule module) {
    if (!armedFor(module)) return false;
    const uint64_t index = window.allocations++;
    const bool fails = failureMode == Failure::Once ? index == failAt : index >= failAt;
    if (fails) window.hit = true;
    return fails;
}

void countBlock(PatchedModule module, const void* block, int64_t delta) {
    if (block && armedFor(module)) window.netBlocks += delta;
}

template <PatchedModule M>
void* __cdecl failingMalloc(size_t size) {
    if (failsNow(M)) return nullptr;
    void* block = originals[M].malloc(size);
    countBlock(M, block, 1);
    return block;
}

template <PatchedModule M>
void* __cdecl failingCalloc(size_t count, size_t size) {
    if (failsNow(M)) return nullptr;
    void* block = originals[M].calloc(count, size);
    countBlock(M, block, 1);
    return block;
}

// A failed realloc leaves the old block as it was, as the real one does.
template <PatchedModule M>
void* __cdecl failingRealloc(void* old, size_t size) {
    if (failsNow(M)) return nullptr;
    void* block = originals[M].realloc(old, size);
    if (!old) countBlock(M, block, 1);
    if (old && size == 0) countBlock(M, old, -1);  // msvcrt frees the block and answers null
    return block;
}

template <PatchedModule M>
char* __cdecl failingStrdup(const char* text) {
    if (failsNow(M)) return nullptr;
    char* copy = originals[M].strdup(text);
    countBlock(M, copy, 1);
    return copy;
}

template <PatchedModule M>
void __cdecl countingFree(void* block) {
    countBlock(M, block, -1);
    originals[M].free(block);
}

template <PatchedModule M>
bool patch(const char* moduleName, std::string& error) {
    HMODULE module = GetModuleHandleA(moduleName);
    if (!module) {
        error = std::string("not loaded: ") + moduleName;
        return false;
    }
    Originals& original = originals[M];
    ImportTable::Replacement replacements[] = {
        {"malloc", reinterpret_cast<void*>(&failingMalloc<M>), reinterpret_cast<void**>(&original.malloc), true},
        {"calloc", reinterpret_cast<void*>(&failingCalloc<M>), reinterpret_cast<void**>(&original.calloc), false},
        {"realloc", reinterpret_cast<void*>(&failingRealloc<M>), reinterpret_cast<void**>(&original.realloc), false},
        {"_strdup", reinterpret_cast<void*>(&failingStrdup<M>), reinterpret_cast<void**>(&original.strdup), false},
        {"free", reinterpret_cast<void*>(&countingFree<M>), reinterpret_cast<void**>(&original.free), true},
    };
    if (ImportTable::replaceRuntimeImports(module, replacements, error)) return true;
    error = std::string(moduleName) + ": " + error;
    return false;
}

}  // namespace

bool install(const std::string& libraryPath, std::string& error) {
    return patch<kLibrary>(libraryPath.c_str(), error) && patch<kStandin>("kestrin.dll", error);
}

void arm(uint64_t at, Failure failure, Allocator allocator) {
    window = Window{};
    armedModule = allocator == Allocator::Library ? kLibrary : kStandin;
    failAt = at;
    failureMode = failure;
    armedThread.store(GetCurrentThreadId());
}

Window disarm() {
    armedThread.store(0);
    return window;
}

}  // namespace AllocationFault
