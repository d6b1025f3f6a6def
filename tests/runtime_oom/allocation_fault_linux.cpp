// Interposes the malloc family for the whole process: this executable's
// definitions come before the C library's, so the library under test, its C++
// runtime and everything else allocate through them. The real allocator is
// reached through glibc's __libc_ entry points. On the armed thread a call counts
// (and may fail) when the innermost frame of the library or of the stand-in host
// on its stack is the library's: what the library and the C++ runtime do for it
// fails, the host's own allocations do not, as on Windows where only the
// library's import table is patched.
#include <errno.h>
#include <link.h>
#include <stddef.h>
#include <unwind.h>

#include <cstring>

#include "allocation_fault.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* old, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace AllocationFault {
namespace {

struct ThreadState {
    bool armed = false;
    uint64_t failAt = 0;
    Failure failure = Failure::FromThenOn;
    Allocator allocator = Allocator::Library;
    Window window;
};

thread_local ThreadState state;

enum class Owner { Other, Library, Host };

struct Range {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    Owner owner = Owner::Other;
};

constexpr int kMostRanges = 32;
Range ranges[kMostRanges];
int rangeCount = 0;
const char* libraryName = nullptr;

bool endsWith(const char* text, const char* tail) {
    const size_t length = std::strlen(text);
    const size_t tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

int addRanges(dl_phdr_info* info, size_t, void*) {
    Owner owner = Owner::Other;
    if (endsWith(info->dlpi_name, libraryName)) owner = Owner::Library;
    if (endsWith(info->dlpi_name, "/libkestrin.so")) owner = Owner::Host;
    if (owner == Owner::Other) return 0;
    for (int i = 0; i < info->dlpi_phnum && rangeCount < kMostRanges; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        ranges[rangeCount++] = {begin, begin + segment.p_memsz, owner};
    }
    return 0;
}

_Unwind_Reason_Code findOwner(_Unwind_Context* context, void* found) {
    const uintptr_t address = _Unwind_GetIP(context);
    for (int i = 0; i < rangeCount; ++i) {
        if (address < ranges[i].begin || address >= ranges[i].end) continue;
        *static_cast<Owner*>(found) = ranges[i].owner;
        return _URC_END_OF_STACK;
    }
    return _URC_NO_REASON;
}

// True on an armed thread when the armed one of the two is the innermost on the stack.
bool forLibrary() {
    if (!state.armed) return false;
    Owner owner = Owner::Other;
    _Unwind_Backtrace(&findOwner, &owner);
    return owner == (state.allocator == Allocator::Library ? Owner::Library : Owner::Host);
}

// Counts one allocation call of the library on an armed thread; true when it is to fail.
bool failsNow() {
    if (!forLibrary()) return false;
    const uint64_t index = state.window.allocations++;
    const bool fails = state.failure == Failure::Once ? index == state.failAt : index >= state.failAt;
    if (fails) {
        state.window.hit = true;
        errno = ENOMEM;
    }
    return fails;
}

void* counted(void* block) {
    if (block && forLibrary()) ++state.window.netBlocks;
    return block;
}

void uncount(void* block) {
    if (block && forLibrary()) --state.window.netBlocks;
}

}  // namespace

bool install(const std::string& libraryPath, std::string& error) {
    const size_t slash = libraryPath.find_last_of('/');
    static std::string name;
    name = "/" + (slash == std::string::npos ? libraryPath : libraryPath.substr(slash + 1));
    libraryName = name.c_str();
    dl_iterate_phdr(&addRanges, nullptr);
    bool library = false;
    bool host = false;
    for (int i = 0; i < rangeCount; ++i) {
        library = library || ranges[i].owner == Owner::Library;
        host = host || ranges[i].owner == Owner::Host;
    }
    if (!library || !host) error = "the library or the stand-in host is not loaded";
    return library && host;
}

void arm(uint64_t at, Failure failure, Allocator allocator) {
    state.window = Window{};
    state.failAt = at;
    state.failure = failure;
    state.allocator = allocator;
    state.armed = true;
}

Window disarm() {
    state.armed = false;
    return state.window;
}

}  // namespace AllocationFault

using AllocationFault::counted;
using AllocationFault::failsNow;
using AllocationFault::uncount;

extern "C" {

void* malloc(size_t size) {
    return failsNow() ? nullptr : counted(__libc_malloc(size));
}

void* calloc(size_t count, size_t size) {
    return failsNow() ? nullptr : counted(__libc_calloc(count, size));
}

// A failed realloc leaves the old block as it was.
void* realloc(void* old, size_t size) {
    if (failsNow()) return nullptr;
    void* block = __libc_realloc(old, size);
    if (!old) counted(block);
    if (old && size == 0) uncount(old);
    return block;
}

void free(void* block) {
    uncount(block);
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
    return failsNow() ? nullptr : counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (failsNow()) return ENOMEM;
    void* block = counted(__libc_memalign(alignment, size));
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}
}
