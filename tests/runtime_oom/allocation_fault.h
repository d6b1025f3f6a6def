// Makes the C runtime's allocator fail underneath the library under test, at the
// level where its C++ runtime allocates: on Windows by patching the import table
// entries (malloc, calloc, realloc, _strdup, free) of varnix.dll and of the
// stand-in kestrin.dll beside it, on Linux by
// interposing the malloc family for the whole process. Only the armed thread is
// affected; everywhere else, and outside an armed window, every call goes through.
#pragma once

#include <cstdint>
#include <string>

namespace AllocationFault {

// Prepares the failures for the loaded library; false with a reason in `error`
// when that cannot be done (an import not found, a page that cannot be written).
bool install(const std::string& libraryPath, std::string& error);

enum class Failure {
    FromThenOn,  // that allocation and every later one fail
    Once,        // only that one fails
};

// Whose allocations count and fail: the library's (with its C++ runtime) or the
// stand-in host's (kestrin.dll / libkestrin.so, with its own runtime).
enum class Allocator { Library, Host };

// From now on, on this thread, the allocation of `allocator` with index `at`
// (0-based) fails, and with FromThenOn every later one too.
void arm(uint64_t at, Failure failure, Allocator allocator);

struct Window {
    bool hit = false;          // at least one allocation failed
    uint64_t allocations = 0;  // allocation calls seen, failed ones included
    int64_t netBlocks = 0;     // blocks allocated in the window and not freed in it
};

// Ends the armed window of this thread.
Window disarm();

}  // namespace AllocationFault
