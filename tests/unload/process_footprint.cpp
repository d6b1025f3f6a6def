/*
 * Takes a snapshot of what the process holds, so that two of them can be compared. The TLS slot
 * and the event are taken only to learn their numbers and are given back at once, so the probe
 * itself leaves nothing behind.
 */
#include "process_footprint.h"

#include <windows.h>

#include <cstdint>
#include <malloc.h>
#include <psapi.h>

ProcessFootprint ProcessFootprint::now() {
    ProcessFootprint footprint;
    const DWORD index = TlsAlloc();
    footprint.lowestFreeTlsIndex = index;
    if (index != TLS_OUT_OF_INDEXES) TlsFree(index);
    const HANDLE probe = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    footprint.lowestFreeHandle = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(probe));
    if (probe) CloseHandle(probe);
    _HEAPINFO entry{};
    // The walk starts from a zeroed entry and stops at the end or at the first error, which leaves
    // the counts reached so far.
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag != _USEDENTRY) continue;
        ++footprint.heapBlocks;
        footprint.heapBytes += entry._size;
    }
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        footprint.committedBytes = counters.PagefileUsage;
    }
    return footprint;
}

std::string ProcessFootprint::describe() const {
    return "lowest free TLS index " + std::to_string(lowestFreeTlsIndex) + ", lowest free handle " +
           std::to_string(lowestFreeHandle) + ", " + std::to_string(heapBlocks) + " heap blocks (" + std::to_string(heapBytes) + " bytes), " +
           std::to_string(committedBytes / 1024) + " KiB committed";
}
