/*
 * Gives the host module a heap of its own by pointing its C runtime allocation imports at
 * functions over a fixed-size Win32 heap. Blocks allocated before the switch still belong to
 * msvcrt, so free and realloc check the address and treat each block according to where it came
 * from. The heap and its address range must exist before the imports are replaced, because the
 * replacements use both.
 */
#include "host_heap_windows.h"

#include <windows.h>

#include <cstring>

#include "import_table_windows.h"

namespace HostHeap {
namespace {

constexpr SIZE_T kHeapSize = SIZE_T{64} << 20;

HANDLE heap = nullptr;
uintptr_t heapBegin = 0;
uintptr_t heapEnd = 0;

using FreeFn = void(__cdecl*)(void*);
using ReallocFn = void*(__cdecl*)(void*, size_t);
using SizeFn = size_t(__cdecl*)(void*);
FreeFn msvcrtFree = nullptr;
ReallocFn msvcrtRealloc = nullptr;
// Shared by malloc, calloc and _strdup, whose previous entries are not called again here.
void* unusedOriginal = nullptr;

bool inHeap(const void* block) {
    const auto address = reinterpret_cast<uintptr_t>(block);
    return address >= heapBegin && address < heapEnd;
}

void* __cdecl heapMalloc(size_t size) {
    // A zero-byte request takes one byte, so null means only that the heap could not serve it.
    return HeapAlloc(heap, 0, size ? size : 1);
}

void* __cdecl heapCalloc(size_t count, size_t size) {
    // Stops the product from wrapping: with 32-bit sizes, 65537 * 65536 would come out as 65536,
    // but 65537 exceeds SIZE_MAX / 65536 = 65535, so the answer is null.
    if (size && count > SIZE_MAX / size) return nullptr;
    const size_t bytes = count * size;
    return HeapAlloc(heap, HEAP_ZERO_MEMORY, bytes ? bytes : 1);
}

void __cdecl heapFree(void* block) {
    if (!block) return;
    if (inHeap(block)) {
        HeapFree(heap, 0, block);
    } else {
        msvcrtFree(block);
    }
}

// A block from before the heap existed moves into it.
void* __cdecl heapRealloc(void* old, size_t size) {
    if (!old) return heapMalloc(size);
    if (size == 0) {
        heapFree(old);
        return nullptr;
    }
    if (inHeap(old)) return HeapReAlloc(heap, 0, old, size);
    static const SizeFn msvcrtSize =
        reinterpret_cast<SizeFn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "_msize")));
    void* moved = heapMalloc(size);
    // The old block is still intact here, as callers of a failed realloc expect.
    if (!moved) return nullptr;
    const size_t oldSize = msvcrtSize(old);
    // Copies the smaller size: growing from 100 to 200 bytes copies 100, shrinking from 200 to 50
    // copies 50.
    std::memcpy(moved, old, oldSize < size ? oldSize : size);
    msvcrtFree(old);
    return moved;
}

char* __cdecl heapStrdup(const char* text) {
    const size_t length = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(heapMalloc(length));
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

// The reserved range of the heap: every region that shares its allocation base.
void findHeapRange() {
    MEMORY_BASIC_INFORMATION region{};
    VirtualQuery(heap, &region, sizeof region);
    heapBegin = reinterpret_cast<uintptr_t>(region.AllocationBase);
    uintptr_t next = heapBegin;
    // Committed and reserved parts show up as separate regions, so the walk steps from one to the
    // next until the allocation base changes; heapEnd is the first address past the last.
    while (VirtualQuery(reinterpret_cast<void*>(next), &region, sizeof region) == sizeof region &&
           reinterpret_cast<uintptr_t>(region.AllocationBase) == heapBegin) {
        next = reinterpret_cast<uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    heapEnd = next;
}

}  // namespace

bool separate(const std::string& hostModule, std::string& error) {
    HMODULE module = GetModuleHandleA(hostModule.c_str());
    if (!module) {
        error = "the host library is not loaded: " + hostModule;
        return false;
    }
    heap = HeapCreate(0, 0, kHeapSize);  // not growable: one reserved range
    if (!heap) {
        error = "no heap for the host";
        return false;
    }
    findHeapRange();
    ImportTable::Replacement replacements[] = {
        {"malloc", reinterpret_cast<void*>(&heapMalloc), &unusedOriginal, true},
        {"calloc", reinterpret_cast<void*>(&heapCalloc), &unusedOriginal, false},
        {"realloc", reinterpret_cast<void*>(&heapRealloc), reinterpret_cast<void**>(&msvcrtRealloc), false},
        {"_strdup", reinterpret_cast<void*>(&heapStrdup), &unusedOriginal, false},
        {"free", reinterpret_cast<void*>(&heapFree), reinterpret_cast<void**>(&msvcrtFree), true},
    };
    return ImportTable::replaceRuntimeImports(module, replacements, error);
}

}  // namespace HostHeap
