// The C++ runtime's per-thread exception state, provided by our Windows binaries
// instead of the runtime's own member, which keeps it in emulated thread-local
// storage: that allocates on a thread's first throw and aborts when it cannot.
// The runtime's member is then not linked at all.
//
// Inside an exported call of the library the state is the call's block (its
// stack frame, windows_runtime/exception_state.h); anywhere else (a tool's own
// code, a DLL's start-up) it is the thread's own block, native thread-local
// storage that the loader allocates with the thread. Neither needs memory when
// something is thrown.
//
// What this relies on: cxxabi.h declares __cxa_get_globals `const`, so a function
// that calls it may read the answer once and keep using it (clang does so in our
// own code, across a call's scope). Only the runtime's functions call it, and the
// answer changes only where the outermost exported call of a thread begins and
// ends. Every runtime
// function that runs in between was called from inside that call and returns
// before it does (nothing thrown leaves an export), and a host service that
// calls the library again from inside it (a log sink, while a load fails) is
// a nested call, which keeps the outer call's block. So no runtime function is
// ever running across a change of the answer. tests/runtime_oom/reentry_test.cpp
// holds the nested case on the DLL, tests/windows_runtime/exception_state_test.cpp
// the layout, the call's block and each thread's own.
#include <cxxabi.h>

#include "windows_runtime/exception_state.h"

namespace {

// Constant-initialised: read without a guard or a wrapper function.
thread_local Varnix::ExceptionStateBlock outsideAnyCall;

Varnix::ExceptionStateBlock* stateOfThisThread() noexcept {
    Varnix::ExceptionStateBlock* call = Varnix::ExceptionState::currentCall;
    return call ? call : &outsideAnyCall;
}

}  // namespace

extern "C" __cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals() noexcept {
    return reinterpret_cast<__cxxabiv1::__cxa_eh_globals*>(stateOfThisThread());
}

extern "C" __cxxabiv1::__cxa_eh_globals* __cxxabiv1::__cxa_get_globals_fast() noexcept {
    return reinterpret_cast<__cxxabiv1::__cxa_eh_globals*>(stateOfThisThread());
}
