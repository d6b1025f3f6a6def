// The exports of varnix_once_probe.dll, a DLL built as ours are, so that its
// pthread_once is the one our DLLs' runtime calls (modules/windows-runtime/src/
// dll_threads.cpp). Its once-routines live in the DLL, so an exception one of them
// throws is caught in the DLL and never crosses into the test.
#pragma once

#include <pthread.h>

#if defined(VARNIX_ONCE_PROBE_BUILD)
#define VARNIX_ONCE_PROBE_API __declspec(dllexport)
#else
#define VARNIX_ONCE_PROBE_API __declspec(dllimport)
#endif

extern "C" {

enum OnceProbeRoutine {
    ONCE_PROBE_PAUSE_THEN_RETURN = 0,  // calls the pause function, then returns
    ONCE_PROBE_PAUSE_THEN_THROW = 1,   // calls the pause function, then throws
    ONCE_PROBE_COUNT = 2,              // only counts its run
};

// The pause function the pausing routines call (on the thread that runs them).
VARNIX_ONCE_PROBE_API void onceProbeSetPause(void (*pause)(void));
// pthread_once(once, routine): 0 when it returned, -1 when the routine threw,
// else pthread_once's own error.
VARNIX_ONCE_PROBE_API int onceProbeCall(pthread_once_t* once, int routine);
// How often each routine has run so far in this process.
VARNIX_ONCE_PROBE_API int onceProbeRuns(int routine);
}
