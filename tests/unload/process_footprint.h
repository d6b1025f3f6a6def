// What a DLL can leave behind in a process when it is unloaded: TLS indexes,
// handles, blocks of the C runtime's heap, committed memory.
#pragma once

#include <cstddef>
#include <string>

struct ProcessFootprint {
    unsigned long lowestFreeTlsIndex = 0;  // TlsAlloc gives the lowest free one
    // Handles are numbered from the lowest free slot of the process's table, so a
    // new handle's number grows with every handle left open (and Wine does not
    // count handles).
    unsigned long lowestFreeHandle = 0;
    std::size_t heapBlocks = 0;  // blocks in use in the C runtime's heap
    std::size_t heapBytes = 0;
    std::size_t committedBytes = 0;  // private memory of the process

    static ProcessFootprint now();
    std::string describe() const;
};
