// Where the C++ runtime keeps a thread's exception state while our code runs.
// On Windows our binaries keep it themselves (src/exception_globals.cpp): the
// statically linked runtime's own per-thread state is allocated on a thread's
// first throw and aborts the process when that allocation fails. Each exported
// call of the library holds a CallExceptionState for its whole length, so the
// state lives in the call's stack frame; the pointer to it is native
// thread-local storage of the module (allocated by the loader with the thread,
// no TLS index, no allocation at a throw). Elsewhere the scope does nothing and
// the runtime keeps the state itself.
#pragma once

namespace Varnix {

// The state the C++ runtime keeps per thread: the exceptions being handled and
// the number thrown and not yet caught. Its layout is the runtime's own
// (__cxa_eh_globals); tests/windows_runtime/exception_state_test.cpp reads it back
// through the runtime (std::uncaught_exceptions, std::current_exception).
struct ExceptionStateBlock {
    void* caughtExceptions = nullptr;
    unsigned int uncaughtExceptions = 0;
};
static_assert(sizeof(ExceptionStateBlock) == 2 * sizeof(void*), "the runtime's per-thread exception state");

#if defined(_WIN32)

namespace ExceptionState {

// The state of the calling thread's outermost exported call, or null outside a call.
inline thread_local ExceptionStateBlock* currentCall = nullptr;

}  // namespace ExceptionState

class CallExceptionState {
public:
    // The outermost call of a thread provides the state; nested calls (a host
    // service that calls into the library again) share it.
    CallExceptionState() noexcept {
        if (ExceptionState::currentCall) return;
        ExceptionState::currentCall = &block;
        installed = true;
    }
    ~CallExceptionState() {
        if (installed) ExceptionState::currentCall = nullptr;
    }
    CallExceptionState(const CallExceptionState&) = delete;
    CallExceptionState& operator=(const CallExceptionState&) = delete;

private:
    bool installed = false;
    ExceptionStateBlock block;
};

#else

class CallExceptionState {
public:
    CallExceptionState() noexcept {}
    CallExceptionState(const CallExceptionState&) = delete;
    CallExceptionState& operator=(const CallExceptionState&) = delete;
};

#endif

}  // namespace Varnix
