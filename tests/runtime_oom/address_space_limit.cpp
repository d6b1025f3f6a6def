/*
 * Holds address space back from construction to destruction, by reserving it on Windows and by
 * lowering the soft RLIMIT_AS elsewhere. When that fails the constructor does not throw but fills
 * `problem`, so a caller has to look at error() before relying on the limit.
 */
#include "address_space_limit.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#endif

#if defined(_WIN32)

namespace {

struct Reservation {
    void* base;
    std::size_t size;
};

}  // namespace

// Reserves the free address space in the largest pieces it comes in, then gives
// back pieces, largest first, until `roomLeft` is free again.
AddressSpaceLimit::AddressSpaceLimit(std::size_t roomLeft) {
    std::vector<Reservation> pieces;
    // Halving down to 64 KiB, the granularity of VirtualAlloc, fills ever smaller gaps and leaves
    // `pieces` sorted by falling size.
    for (std::size_t size = std::size_t{1} << 30; size >= 64 * 1024; size /= 2) {
        while (void* base = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) pieces.push_back({base, size});
    }
    std::size_t freed = 0;
    for (const Reservation& piece : pieces) {
        // A piece larger than what is still wanted stays reserved, so never more than roomLeft is
        // given back.
        if (freed < roomLeft && piece.size <= roomLeft - freed) {
            VirtualFree(piece.base, 0, MEM_RELEASE);
            freed += piece.size;
        } else {
            reserved.push_back(piece.base);
        }
    }
    if (pieces.empty()) problem = "no address space could be reserved";
}

AddressSpaceLimit::~AddressSpaceLimit() {
    for (void* base : reserved) VirtualFree(base, 0, MEM_RELEASE);
}

#else

AddressSpaceLimit::AddressSpaceLimit(std::size_t roomLeft) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit current{};
    if (pages == 0 || getrlimit(RLIMIT_AS, &current) != 0) {
        problem = "the address space in use is not known";
        return;
    }
    previousLimit = current.rlim_cur;
    rlimit lowered = current;
    lowered.rlim_cur = pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) + roomLeft;
    if (setrlimit(RLIMIT_AS, &lowered) != 0) {
        problem = "the address-space limit cannot be lowered";
        return;
    }
    limited = true;
}

AddressSpaceLimit::~AddressSpaceLimit() {
    if (!limited) return;
    rlimit restored{};
    // Reads the hard limit again, so that setrlimit keeps it and only the soft limit changes.
    getrlimit(RLIMIT_AS, &restored);
    restored.rlim_cur = static_cast<rlim_t>(previousLimit);
    setrlimit(RLIMIT_AS, &restored);
}

#endif
