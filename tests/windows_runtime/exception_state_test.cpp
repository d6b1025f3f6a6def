// The exception state our binaries keep for the C++ runtime (exception_globals.cpp):
// the runtime reads and writes it in the layout ExceptionStateBlock declares, an
// exported call's scope gives the runtime its own block, and every thread outside
// a call has a block of its own.
#include <gtest/gtest.h>

#include <cxxabi.h>

#include <exception>
#include <mutex>
#include <condition_variable>
#include <thread>

#include "windows_runtime/exception_state.h"

namespace {

using Varnix::ExceptionStateBlock;

// The runtime's answer now. cxxabi.h declares __cxa_get_globals const, so a
// function calling it directly may reuse one answer for all its calls, also
// across a call's scope; a call through a volatile pointer is made each time.
ExceptionStateBlock* runtimeBlock() {
    static abi::__cxa_eh_globals* (*volatile const getGlobals)() = &abi::__cxa_get_globals;
    return reinterpret_cast<ExceptionStateBlock*>(getGlobals());
}

struct Seen {
    int uncaughtByRuntime = -1;
    unsigned uncaughtInBlock = 0;
    bool caughtByRuntime = false;
    void* caughtInBlock = nullptr;
};

// While an exception unwinds (a destructor) and while it is handled (a catch).
struct SeesUnwinding {
    Seen& seen;
    ~SeesUnwinding() {
        seen.uncaughtByRuntime = std::uncaught_exceptions();
        seen.uncaughtInBlock = runtimeBlock()->uncaughtExceptions;
    }
};

Seen throwAndWatch(ExceptionStateBlock* expected) {
    Seen seen;
    try {
        const SeesUnwinding watch{seen};
        throw 7;
    } catch (int) {
        seen.caughtByRuntime = std::current_exception() != nullptr;
        seen.caughtInBlock = expected->caughtExceptions;
    }
    return seen;
}

void expectTheRuntimesLayout(const Seen& seen) {
    EXPECT_EQ(seen.uncaughtByRuntime, 1);
    EXPECT_EQ(seen.uncaughtInBlock, 1u) << "the uncaught count is not where the runtime keeps it";
    EXPECT_TRUE(seen.caughtByRuntime);
    EXPECT_NE(seen.caughtInBlock, nullptr) << "the caught exceptions are not where the runtime keeps them";
}

TEST(ExceptionState, TheRuntimeUsesTheBlockInItsLayout) {
    ExceptionStateBlock* own = runtimeBlock();
    expectTheRuntimesLayout(throwAndWatch(own));
    EXPECT_EQ(own->caughtExceptions, nullptr);
    EXPECT_EQ(own->uncaughtExceptions, 0u);
}

TEST(ExceptionState, AnExportedCallHasABlockOfItsOwn) {
    ExceptionStateBlock* own = runtimeBlock();
    ExceptionStateBlock* inCall = nullptr;
    Seen seen;
    {
        const Varnix::CallExceptionState call;
        inCall = runtimeBlock();
        {
            const Varnix::CallExceptionState nested;  // a host service calling back in
            EXPECT_EQ(runtimeBlock(), inCall);
        }
        EXPECT_EQ(runtimeBlock(), inCall);
        seen = throwAndWatch(inCall);
    }
    EXPECT_NE(inCall, own);
    expectTheRuntimesLayout(seen);
    EXPECT_EQ(runtimeBlock(), own);
}

// One thread holds a caught exception while another throws, catches and ends;
// each still sees its own.
TEST(ExceptionState, EachThreadHasItsOwnBlock) {
    std::mutex lock;
    std::condition_variable changed;
    int step = 0;
    auto waitFor = [&](int wanted) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return step >= wanted; });
    };
    auto advance = [&] {
        const std::lock_guard<std::mutex> hold(lock);
        ++step;
        changed.notify_all();
    };
    int heldByFirst = 0;
    ExceptionStateBlock* firstBlock = nullptr;
    ExceptionStateBlock* secondBlock = nullptr;
    std::thread first([&] {
        firstBlock = runtimeBlock();
        try {
            throw 1;
        } catch (int) {
            advance();  // step 1: holding 1
            waitFor(2);
            try {
                std::rethrow_exception(std::current_exception());
            } catch (int value) {
                heldByFirst = value;
            }
        }
    });
    std::thread second([&] {
        waitFor(1);
        secondBlock = runtimeBlock();
        try {
            throw 2;
        } catch (int) {
        }
        EXPECT_EQ(std::current_exception(), nullptr);
        advance();  // step 2
    });
    first.join();
    second.join();
    EXPECT_NE(firstBlock, secondBlock);
    EXPECT_EQ(heldByFirst, 1);
}

}  // namespace
