// pthread_once as our DLLs' runtime has it (dll_threads.cpp), called in a DLL built
// as ours are (once_probe.h): while the first caller runs the routine, a second
// one waits for it; a routine that returned is never run again, and one that threw
// leaves the initialisation to the caller that waits or comes next.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "once_probe.h"

namespace {

// The first caller's routine stops at the gate until the test opens it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool open = false;

    void close() {
        const std::lock_guard<std::mutex> lock(mutex);
        reached = false;
        open = false;
    }
    void waitUntilReached() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return reached; });
    }
    void openUp() {
        const std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    bool isOpen() {
        const std::lock_guard<std::mutex> lock(mutex);
        return open;
    }
};
Gate gate;

void stopAtGate() {
    std::unique_lock<std::mutex> lock(gate.mutex);
    gate.reached = true;
    gate.changed.notify_all();
    gate.changed.wait(lock, [] { return gate.open; });
}

TEST(DllOnce, SecondCallerWaitsForTheFirstAndRunsTheRoutineOnlyAfterAThrow) {
    const struct {
        const char* name;
        int firstRoutine;
        int firstResult;
        int secondRuns;  // of the second caller's routine
    } cases[] = {
        {"the first routine returns", ONCE_PROBE_PAUSE_THEN_RETURN, 0, 0},
        {"the first routine throws", ONCE_PROBE_PAUSE_THEN_THROW, -1, 1},
    };
    onceProbeSetPause(stopAtGate);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pthread_once_t once = PTHREAD_ONCE_INIT;
        gate.close();
        const int runsBefore = onceProbeRuns(ONCE_PROBE_COUNT);

        int firstResult = 1;
        std::thread first([&] { firstResult = onceProbeCall(&once, c.firstRoutine); });
        gate.waitUntilReached();
        int secondResult = 1;
        bool returnedAfterTheFirst = false;
        std::thread second([&] {
            secondResult = onceProbeCall(&once, ONCE_PROBE_COUNT);
            returnedAfterTheFirst = gate.isOpen();
        });
        // Time for the second call to reach its wait: one that does not wait returns meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.openUp();
        first.join();
        second.join();

        EXPECT_EQ(firstResult, c.firstResult);
        EXPECT_EQ(secondResult, 0);
        EXPECT_TRUE(returnedAfterTheFirst) << "the second caller went on while the first ran the routine";
        EXPECT_EQ(onceProbeRuns(ONCE_PROBE_COUNT) - runsBefore, c.secondRuns);
        EXPECT_EQ(onceProbeCall(&once, ONCE_PROBE_COUNT), 0);
        EXPECT_EQ(onceProbeRuns(ONCE_PROBE_COUNT) - runsBefore, c.secondRuns) << "a finished once ran again";
    }
    onceProbeSetPause(nullptr);
}

TEST(DllOnce, RoutineThatThrewRunsAgainForTheNextCaller) {
    onceProbeSetPause(nullptr);
    pthread_once_t once = PTHREAD_ONCE_INIT;
    const int throwsBefore = onceProbeRuns(ONCE_PROBE_PAUSE_THEN_THROW);
    EXPECT_EQ(onceProbeCall(&once, ONCE_PROBE_PAUSE_THEN_THROW), -1);
    EXPECT_EQ(onceProbeCall(&once, ONCE_PROBE_PAUSE_THEN_THROW), -1);
    EXPECT_EQ(onceProbeRuns(ONCE_PROBE_PAUSE_THEN_THROW) - throwsBefore, 2);
    EXPECT_EQ(onceProbeCall(&once, ONCE_PROBE_PAUSE_THEN_RETURN), 0);
    EXPECT_EQ(onceProbeCall(&once, ONCE_PROBE_PAUSE_THEN_THROW), 0) << "a finished once ran again";
    EXPECT_EQ(onceProbeRuns(ONCE_PROBE_PAUSE_THEN_THROW) - throwsBefore, 2);
}

}  // namespace
