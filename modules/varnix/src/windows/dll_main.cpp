// Attaching varnix.dll to a process and detaching it. The runtime needs no set-up
// here (modules/windows-runtime). When a host unloads the DLL while it still holds
// objects, the DLL names their number: their code goes with it, so each later use
// of them faults.
#include <windows.h>

#include <cstdio>

#include "live_objects.h"

namespace {

void reportObjectsOutliving() noexcept {
    const long alive = Varnix::LiveObject::count();
    if (alive == 0) return;
    char line[200];
    std::snprintf(line, sizeof line,
                  "varnix.dll: unloaded while %ld of its objects are alive; releasing them later faults. "
                  "Release every preset and collection before FreeLibrary.\n",
                  alive);
    OutputDebugStringA(line);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // At process exit (reserved is not null) nothing can use the objects any more.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) reportObjectsOutliving();
    return TRUE;
}
