#include "windows_runtime/runtime_warmup.h"

#include <cstddef>
#include <locale>
#include <sstream>
#include <string>

extern "C" {
void* __real_malloc(std::size_t size);
void* __wrap_malloc(std::size_t size);
}

namespace {

// Set only during the warm-up, before the program's main, when no other thread
// runs.
bool failNextMalloc = false;

void throwAndCatch() noexcept {
    try {
        throw 0;
    } catch (...) {
    }
}

void formatOneRecord() noexcept {
    try {
        std::ostringstream text;
        text.imbue(std::locale::classic());  // as the log builder does
        text << "warm-up " << 1;
        const std::string copy = text.str();
    } catch (...) {
    }
}

}  // namespace

// The binary is linked with --wrap=malloc: every malloc of its code and its runtime
// comes here, so the warm-up can make exactly one of them fail.
extern "C" void* __wrap_malloc(std::size_t size) {
    if (failNextMalloc) {
        failNextMalloc = false;
        return nullptr;
    }
    return __real_malloc(size);
}

namespace Varnix {

void warmUpRuntime() noexcept {
    throwAndCatch();  // the unwinder's once-routines and frame index
    failNextMalloc = true;
    throwAndCatch();  // the exception comes from the emergency pool, whose lock is made now
    failNextMalloc = false;
    formatOneRecord();  // the locale and the stream's number formatting
}

}  // namespace Varnix
