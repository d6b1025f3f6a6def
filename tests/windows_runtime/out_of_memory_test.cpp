// A program linked with the runtime support (as varnix-inspect and the language
// server are) survives throwing when no memory is left: on a thread whose every
// allocation fails, an exception is thrown and caught, and `new` reports
// std::bad_alloc. Without the warm-up before main, the first exception taken
// from the emergency pool would create the pool's winpthreads lock with malloc,
// fail, and throw again through the same path until the stack overflowed.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <string>
#include <thread>

#include "import_table_windows.h"

namespace {

using MallocFn = void*(__cdecl*)(std::size_t);
using CallocFn = void*(__cdecl*)(std::size_t, std::size_t);
using ReallocFn = void*(__cdecl*)(void*, std::size_t);
MallocFn realMalloc = nullptr;
CallocFn realCalloc = nullptr;
ReallocFn realRealloc = nullptr;

std::atomic<DWORD> starvedThread{0};

bool starved() {
    return starvedThread.load() == GetCurrentThreadId();
}

void* __cdecl starvingMalloc(std::size_t size) {
    return starved() ? nullptr : realMalloc(size);
}

void* __cdecl starvingCalloc(std::size_t count, std::size_t size) {
    return starved() ? nullptr : realCalloc(count, size);
}

void* __cdecl starvingRealloc(void* old, std::size_t size) {
    return starved() ? nullptr : realRealloc(old, size);
}

struct Outcome {
    bool caughtInt = false;
    bool caughtBadAlloc = false;
};

TEST(OutOfMemory, AProgramThrowsAndCatchesWithNoMemoryLeft) {
    ImportTable::Replacement replacements[] = {
        {"malloc", reinterpret_cast<void*>(&starvingMalloc), reinterpret_cast<void**>(&realMalloc), true},
        {"calloc", reinterpret_cast<void*>(&starvingCalloc), reinterpret_cast<void**>(&realCalloc), false},
        {"realloc", reinterpret_cast<void*>(&starvingRealloc), reinterpret_cast<void**>(&realRealloc), false},
    };
    std::string error;
    ASSERT_TRUE(ImportTable::replaceRuntimeImports(GetModuleHandleA(nullptr), replacements, error)) << error;
    Outcome outcome;
    std::thread starving([&outcome] {
        starvedThread.store(GetCurrentThreadId());
        try {
            throw 42;
        } catch (int) {
            outcome.caughtInt = true;
        }
        try {
            volatile std::size_t size = 64;
            delete[] new char[size];
        } catch (const std::bad_alloc&) {
            outcome.caughtBadAlloc = true;
        }
        starvedThread.store(0);
    });
    starving.join();
    EXPECT_TRUE(outcome.caughtInt);
    EXPECT_TRUE(outcome.caughtBadAlloc);
}

}  // namespace
