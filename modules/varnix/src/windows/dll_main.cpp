// Attaching varnix.dll to a process: a thread slot for the exception state of
// exported calls, then the runtime's one-time set-up while memory is there.
#include <windows.h>

#include "exception_state.h"
#include "runtime_warmup.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Without a slot the exports answer FAILED at once; the DLL still loads.
        if (Varnix::ExceptionState::allocateThreadSlot()) {
            const Varnix::CallExceptionState state;
            if (state.ready()) Varnix::warmUpRuntime();
        }
    } else if (reason == DLL_PROCESS_DETACH) {
        Varnix::ExceptionState::freeThreadSlot();
    }
    return TRUE;
}
