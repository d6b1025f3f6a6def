// Memory running out underneath the library's C++ runtime: for K = 0, 1, 2, ...
// the C runtime's allocator fails from the K-th call of the library on (and, in a
// second sweep, at that call only), until a call meets no failure. Each call runs on a thread of its own: a fresh thread,
// whose first call this is, and a thread on which the library has already thrown
// once. Every time, the call answers OK or FAILED (the process lives on), a
// collection handed out is complete, FAILED leaves the caller's pointer alone, and
// no host object and no block of the library's is left behind. A third sweep makes
// the stand-in host's allocations fail instead (its own C++ runtime, on Windows
// through its import table): the host's objects are then missing from a result,
// but the process lives on and nothing is left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "allocation_fault.h"
#include "fault_documents.h"
#include "host_calls.h"
#include "host_under_test.h"

namespace {

using AllocationFault::Allocator;
using AllocationFault::Failure;
using HostCalls::CallReport;
using HostCalls::createAndRead;
using HostCalls::loadAndRead;
using HostCalls::Operation;
using HostUnderTest::exports;
using HostUnderTest::Record;
using Varnix::FAILED;
using Varnix::OK;

constexpr int32_t kErrorSeverity = 3;
constexpr uint64_t kMostSteps = 200000;  // a sweep this long means the call never stops allocating

enum class ThreadKind { Fresh, HasThrown };

const char* describe(ThreadKind kind) {
    return kind == ThreadKind::Fresh ? "on a fresh thread" : "on a thread that has thrown once";
}

struct Armed {
    uint64_t at;
    Failure failure;
    Allocator allocator;
};
constexpr Armed kUnarmed{~uint64_t{0}, Failure::Once, Allocator::Library};

class CrtOutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        documents = faultDocuments("runtime-oom");
        for (const FaultDocument& document : documents) {
            if (std::string(document.name) == "bad number") badNumberPath = document.path;
        }
        ASSERT_FALSE(badNumberPath.empty());
    }

    // One call of `operation` on a new thread, with allocations failing as `armed` says.
    CallReport callOnNewThread(Operation operation, const std::string& path, ThreadKind kind, Armed armed) {
        CallReport report;
        std::thread worker([&] {
            if (kind == ThreadKind::HasThrown) {
                CallReport thrown;
                loadAndRead(badNumberPath, thrown);  // the library throws and catches inside
            }
            HostUnderTest::clearRecords();
            const int32_t hostObjectsBefore = exports().liveHostObjects();
            const bool arming = armed.at != kUnarmed.at;
            if (arming) AllocationFault::arm(armed.at, armed.failure, armed.allocator);
            operation(path, report);
            if (arming) report.window = AllocationFault::disarm();
            report.hostObjectsLeft = exports().liveHostObjects() - hostObjectsBefore;
            report.recordCount = HostUnderTest::recordCount();
        });
        worker.join();
        report.records = HostUnderTest::records();
        return report;
    }

    void sweep(Operation operation, const std::string& path, ThreadKind kind, Failure failure,
               Allocator allocator = Allocator::Library) {
        const CallReport unarmed = callOnNewThread(operation, path, kind, kUnarmed);
        ASSERT_TRUE(unarmed.result == OK || unarmed.result == FAILED);
        for (uint64_t k = 0; k <= kMostSteps; ++k) {
            SCOPED_TRACE("allocation " + std::to_string(k) +
                         (failure == Failure::Once ? " fails" : " and every later one fail"));
            const CallReport armed = callOnNewThread(operation, path, kind, {k, failure, allocator});
            if (allocator == Allocator::Library) {
                checkArmed(armed, unarmed, path);
            } else {
                checkHostArmed(armed);
            }
            if (!armed.window.hit || HasFailure()) {
                std::printf("    %s: %llu allocations swept\n", path.c_str(), static_cast<unsigned long long>(k));
                return;
            }
        }
        ADD_FAILURE() << "the call still allocated after " << kMostSteps << " allocations";
    }

    static void checkArmed(const CallReport& armed, const CallReport& unarmed, const std::string& path) {
        ASSERT_TRUE(armed.result == OK || armed.result == FAILED) << "result " << armed.result;
        EXPECT_EQ(armed.hostObjectsLeft, 0) << "host objects left alive";
        EXPECT_EQ(armed.window.netBlocks, 0) << "blocks of the library left allocated";
        if (!armed.window.hit) {
            // No failure: the very same answer and records as the unarmed call.
            EXPECT_EQ(armed.result, unarmed.result);
            EXPECT_EQ(armed.digest, unarmed.digest);
            EXPECT_EQ(armed.records, unarmed.records);
            return;
        }
        if (armed.result == OK) {
            // Only log records may be lost to the failure; what the host gets is whole.
            EXPECT_EQ(unarmed.result, OK);
            EXPECT_EQ(armed.presets, unarmed.presets);
            EXPECT_EQ(armed.digest, unarmed.digest) << "a result that is not complete";
            EXPECT_LE(armed.recordCount, unarmed.recordCount);
        } else {
            EXPECT_TRUE(armed.pointerUntouched) << "FAILED wrote the caller's pointer";
        }
        // Every record is one the unarmed call writes too, or says that memory ran out.
        for (const Record& record : armed.records) {
            const bool known = std::find(unarmed.records.begin(), unarmed.records.end(), record) !=
                               unarmed.records.end();
            EXPECT_TRUE(known || isOutOfMemoryRecord(record, path)) << record.severity << " " << record.text;
        }
    }

    // The host's failures reach the library as services that answer "no": what the
    // host could not store is missing, and nothing else is promised.
    static void checkHostArmed(const CallReport& armed) {
        ASSERT_TRUE(armed.result == OK || armed.result == FAILED) << "result " << armed.result;
        EXPECT_EQ(armed.hostObjectsLeft, 0) << "host objects left alive";
        EXPECT_EQ(armed.window.netBlocks, 0) << "blocks of the host left allocated";
        if (armed.result == FAILED) {
            EXPECT_TRUE(armed.pointerUntouched) << "FAILED wrote the caller's pointer";
        }
    }

    static bool isOutOfMemoryRecord(const Record& record, const std::string& path) {
        if (record.severity != kErrorSeverity) return false;
        const std::string& text = record.text;
        const std::string offset = "Error offset: ";
        return text == "Failed to load preset collection [" + path + "]: std::bad_alloc" ||
               text == "Failed to parse XML [" + path + "]" || text == "Error description: Could not allocate memory" ||
               // The parser reads any failure to open the file as a missing file, also
               // when the C library could not allocate for it (glibc's fopen does).
               text == "Error description: File was not found" ||
               (text.compare(0, offset.size(), offset) == 0 && text.size() > offset.size() &&
                text.find_first_not_of("0123456789", offset.size()) == std::string::npos);
    }

    std::vector<FaultDocument> documents;
    std::string badNumberPath;
};

TEST_F(CrtOutOfMemory, LoadAnswersAtEveryFailingAllocation) {
    for (const FaultDocument& document : documents) {
        SCOPED_TRACE(document.name);
        for (const ThreadKind kind : {ThreadKind::Fresh, ThreadKind::HasThrown}) {
            SCOPED_TRACE(describe(kind));
            for (const Failure failure : {Failure::FromThenOn, Failure::Once}) {
                sweep(&loadAndRead, document.path, kind, failure);
            }
        }
    }
}

TEST_F(CrtOutOfMemory, HostRunningOutLeavesBothStanding) {
    // The first exception thrown inside the host sorts its unwinder's index of the
    // host's frames into a block kept until the host is unloaded: made here, so
    // that the sweeps see only what a call leaves.
    callOnNewThread(&createAndRead, "", ThreadKind::Fresh, {0, Failure::Once, Allocator::Host});
    for (const FaultDocument& document : documents) {
        SCOPED_TRACE(document.name);
        for (const Failure failure : {Failure::FromThenOn, Failure::Once}) {
            sweep(&loadAndRead, document.path, ThreadKind::Fresh, failure, Allocator::Host);
        }
    }
    for (const Failure failure : {Failure::FromThenOn, Failure::Once}) {
        sweep(&createAndRead, "", ThreadKind::Fresh, failure, Allocator::Host);
    }
}

TEST_F(CrtOutOfMemory, CreatePresetAnswersAtEveryFailingAllocation) {
    for (const ThreadKind kind : {ThreadKind::Fresh, ThreadKind::HasThrown}) {
        SCOPED_TRACE(describe(kind));
        for (const Failure failure : {Failure::FromThenOn, Failure::Once}) {
            sweep(&createAndRead, "", kind, failure);
        }
    }
}

}  // namespace
