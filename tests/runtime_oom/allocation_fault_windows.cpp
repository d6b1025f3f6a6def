// Patches the import address table of varnix.dll: its calls of msvcrt's malloc,
// calloc, realloc and _strdup go through counting functions that can fail, and
// its calls of free are counted. The library's statically linked C++ runtime
// (operator new, the exception allocator, the thread library) allocates through
// these same entries, so it is swept with the library.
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

MallocFn realMalloc = nullptr;
CallocFn realCalloc = nullptr;
ReallocFn realRealloc = nullptr;
StrdupFn realStrdup = nullptr;
FreeFn realFree = nullptr;

std::atomic<DWORD> armedThread{0};
uint64_t failAt = 0;  // these two are touched only by the armed thread while it is armed
Failure failureMode = Failure::FromThenOn;
Window window;

bool onArmedThread() {
    return armedThread.load(std::memory_order_relaxed) == GetCurrentThreadId();
}

// Counts one allocation call of the armed thread; true when it is to fail.
bool failsNow() {
    if (!onArmedThread()) return false;
    const uint64_t index = window.allocations++;
    const bool fails = failureMode == Failure::Once ? index == failAt : index >= failAt;
    if (fails) window.hit = true;
    return fails;
}

void countBlock(const void* block, int64_t delta) {
    if (block && onArmedThread()) window.netBlocks += delta;
}

void* __cdecl failingMalloc(size_t size) {
    if (failsNow()) return nullptr;
    void* block = realMalloc(size);
    countBlock(block, 1);
    return block;
}

void* __cdecl failingCalloc(size_t count, size_t size) {
    if (failsNow()) return nullptr;
    void* block = realCalloc(count, size);
    countBlock(block, 1);
    return block;
}

// A failed realloc leaves the old block as it was, as the real one does.
void* __cdecl failingRealloc(void* old, size_t size) {
    if (failsNow()) return nullptr;
    void* block = realRealloc(old, size);
    if (!old) countBlock(block, 1);
    if (old && size == 0) countBlock(old, -1);  // msvcrt frees the block and answers null
    return block;
}

char* __cdecl failingStrdup(const char* text) {
    if (failsNow()) return nullptr;
    char* copy = realStrdup(text);
    countBlock(copy, 1);
    return copy;
}

void __cdecl countingFree(void* block) {
    countBlock(block, -1);
    realFree(block);
}

}  // namespace

bool install(const std::string& libraryPath, std::string& error) {
    HMODULE module = GetModuleHandleA(libraryPath.c_str());
    if (!module) {
        error = "the library is not loaded: " + libraryPath;
        return false;
    }
    ImportTable::Replacement replacements[] = {
        {"malloc", reinterpret_cast<void*>(&failingMalloc), reinterpret_cast<void**>(&realMalloc), true},
        {"calloc", reinterpret_cast<void*>(&failingCalloc), reinterpret_cast<void**>(&realCalloc), false},
        {"realloc", reinterpret_cast<void*>(&failingRealloc), reinterpret_cast<void**>(&realRealloc), false},
        {"_strdup", reinterpret_cast<void*>(&failingStrdup), reinterpret_cast<void**>(&realStrdup), false},
        {"free", reinterpret_cast<void*>(&countingFree), reinterpret_cast<void**>(&realFree), true},
    };
    return ImportTable::replaceRuntimeImports(module, replacements, error);
}

void arm(uint64_t at, Failure failure) {
    window = Window{};
    failAt = at;
    failureMode = failure;
    armedThread.store(GetCurrentThreadId());
}

Window disarm() {
    armedThread.store(0);
    return window;
}

}  // namespace AllocationFault
