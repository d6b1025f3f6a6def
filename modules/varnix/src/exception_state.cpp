#include "exception_state.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace Varnix {

#if defined(_WIN32)

namespace {

// The thread slot that points at the current call's state. Written only while the
// DLL is attached or detached, when no call can run.
DWORD slot = TLS_OUT_OF_INDEXES;
bool slotRequested = false;  // the DLL asked for a slot, whether or not it got one

}  // namespace

CallExceptionState::CallExceptionState() noexcept {
    if (!slotRequested) return;
    if (slot == TLS_OUT_OF_INDEXES) {
        usable = false;
        return;
    }
    if (TlsGetValue(slot)) return;  // an outer call of this thread holds the state
    usable = TlsSetValue(slot, &block) != FALSE;
    installed = usable;
}

CallExceptionState::~CallExceptionState() {
    if (installed) TlsSetValue(slot, nullptr);
}

namespace ExceptionState {

ExceptionStateBlock* current() noexcept {
    if (slot == TLS_OUT_OF_INDEXES) return nullptr;
    return static_cast<ExceptionStateBlock*>(TlsGetValue(slot));
}

bool allocateThreadSlot() noexcept {
    slotRequested = true;
    slot = TlsAlloc();
    return slot != TLS_OUT_OF_INDEXES;
}

void freeThreadSlot() noexcept {
    if (slot != TLS_OUT_OF_INDEXES) TlsFree(slot);
    slot = TLS_OUT_OF_INDEXES;
}

}  // namespace ExceptionState

#else

CallExceptionState::CallExceptionState() noexcept {}

CallExceptionState::~CallExceptionState() = default;

namespace ExceptionState {

ExceptionStateBlock* current() noexcept {
    return nullptr;
}

bool allocateThreadSlot() noexcept {
    return true;
}

void freeThreadSlot() noexcept {}

}  // namespace ExceptionState

#endif

}  // namespace Varnix
