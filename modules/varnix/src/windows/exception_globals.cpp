// The C++ runtime's per-thread exception state, provided by the DLL instead of the
// runtime's own member, which keeps it in emulated thread-local storage: that
// allocates on a thread's first throw and aborts when it cannot. Linked into
// varnix.dll only; the runtime's member is then not linked at all.
#include <cxxabi.h>

#include "exception_state.h"

namespace __cxxabiv1 {

// The runtime's own layout of the state (two words on this target).
struct __cxa_eh_globals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
};
static_assert(sizeof(__cxa_eh_globals) == sizeof(Varnix::ExceptionStateBlock), "same layout");

}  // namespace __cxxabiv1

namespace {

// Outside an exported call the library throws nothing; should anything ever ask
// there, it gets this block rather than a null pointer.
Varnix::ExceptionStateBlock outsideAnyCall;

__cxxabiv1::__cxa_eh_globals* threadState() noexcept {
    Varnix::ExceptionStateBlock* block = Varnix::ExceptionState::current();
    return reinterpret_cast<__cxxabiv1::__cxa_eh_globals*>(block ? block : &outsideAnyCall);
}

}  // namespace

extern "C" __cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals() noexcept {
    return threadState();
}

extern "C" __cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals_fast() noexcept {
    return threadState();
}
