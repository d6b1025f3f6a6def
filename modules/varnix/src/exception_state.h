// Where the C++ runtime keeps a thread's exception state while the library runs.
// On Windows the DLL keeps it itself (windows/exception_globals.cpp): the
// statically linked runtime's own per-thread state is allocated on a thread's
// first throw and aborts the process when that allocation fails. Each exported call holds a CallExceptionState
// for its whole length; the state lives in the call's stack frame, so no thread
// ever needs memory for it. Elsewhere the scope does nothing and the runtime
// keeps the state itself.
#pragma once

namespace Varnix {

// The state the C++ runtime keeps per thread: the exceptions being handled and
// the number thrown and not yet caught.
struct ExceptionStateBlock {
    void* caughtExceptions = nullptr;
    unsigned int uncaughtExceptions = 0;
};
static_assert(sizeof(ExceptionStateBlock) == 2 * sizeof(void*), "the runtime's per-thread exception state");

class CallExceptionState {
public:
    // The innermost call of a thread provides the state; nested calls (a host
    // service that calls into the library again) share it.
    CallExceptionState() noexcept;
    ~CallExceptionState();
    CallExceptionState(const CallExceptionState&) = delete;
    CallExceptionState& operator=(const CallExceptionState&) = delete;

    // False when the state could not be put in place: the call must answer
    // without running anything that may throw.
    bool ready() const noexcept { return usable; }

private:
    bool usable = true;
#if defined(_WIN32)
    bool installed = false;
    ExceptionStateBlock block;
#endif
};

namespace ExceptionState {

// The state of the calling thread's outermost exported call, or null outside a call.
ExceptionStateBlock* current() noexcept;

// Set up by the DLL when it is attached and ended when it is detached; until then,
// and in programs that link the library's code directly, the scopes do nothing.
bool allocateThreadSlot() noexcept;
void freeThreadSlot() noexcept;

}  // namespace ExceptionState

}  // namespace Varnix
