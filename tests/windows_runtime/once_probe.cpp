/*
 * Runs pthread_once on routines that count their runs, and turns a throw into -1 before it can
 * leave the DLL. The macro must precede the include, or the header would declare the functions as
 * imports.
 */
#define VARNIX_ONCE_PROBE_BUILD
#include "once_probe.h"

#include <atomic>
#include <stdexcept>

namespace {

std::atomic<void (*)(void)> pauseFunction{nullptr};
std::atomic<int> runs[3];

void pause() {
    if (void (*function)(void) = pauseFunction.load()) function();
}

void pauseThenReturn() {
    ++runs[ONCE_PROBE_PAUSE_THEN_RETURN];
    pause();
}

// Counted before the throw, so failed runs show in onceProbeRuns too.
void pauseThenThrow() {
    ++runs[ONCE_PROBE_PAUSE_THEN_THROW];
    pause();
    throw std::runtime_error("the once-routine failed");
}

void count() {
    ++runs[ONCE_PROBE_COUNT];
}

}  // namespace

extern "C" {

void onceProbeSetPause(void (*function)(void)) {
    pauseFunction = function;
}

int onceProbeCall(pthread_once_t* once, int routine) {
    // The order must match the values of OnceProbeRoutine.
    void (*const routines[])(void) = {pauseThenReturn, pauseThenThrow, count};
    try {
        return pthread_once(once, routines[routine]);
    } catch (const std::runtime_error&) {
        return -1;
    }
}

int onceProbeRuns(int routine) {
    return runs[routine].load();
}
}
