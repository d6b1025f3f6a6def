// A collection too large for the address space left to the process (in 32-bit
// hosts a 1 MB file of empty presets needs about 2 GB): the load answers FAILED
// with one record, every time, with everything it built given back, so that the
// next load of a small collection succeeds in the same squeezed process.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "address_space_limit.h"
#include "fault_documents.h"
#include "host_calls.h"
#include "host_under_test.h"

namespace {

using HostCalls::CallReport;
using Varnix::FAILED;
using Varnix::OK;

constexpr std::size_t kRoomLeft = std::size_t{160} << 20;
constexpr int kPairs = 60000;  // "x<a/>": a text and an element, two presets of about 5 KB each

std::string writeLargeCollection() {
    std::string content = "<PresetCollection>";
    for (int i = 0; i < kPairs; ++i) content += "x<a/>";
    content += "</PresetCollection>";
    return writeFaultDocument("runtime-oom-large", content);
}

// The call on a thread of its own, as the host's worker threads make it.
CallReport loadOnNewThread(const std::string& path) {
    CallReport report;
    std::thread worker([&] {
        HostUnderTest::clearRecords();
        const int32_t hostObjectsBefore = HostUnderTest::exports().liveHostObjects();
        HostCalls::loadAndRead(path, report);
        report.hostObjectsLeft = HostUnderTest::exports().liveHostObjects() - hostObjectsBefore;
        report.recordCount = HostUnderTest::recordCount();
    });
    worker.join();
    report.records = HostUnderTest::records();
    return report;
}

// Under Wine a thread's exit goes through the Unix side's pthread_exit, which
// loads its unwinder (libgcc_s) the first time. If that first time comes while
// the address space is exhausted, the load fails and the C library aborts the
// process, whatever the DLL does. The warm-up thread's exit loads it; wait until
// it has (seen in the process's own maps) before squeezing. On Windows, nothing to do.
void waitUntilThreadExitNeedsNoLoad() {
#if defined(_WIN32)
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::ifstream maps("Z:\\proc\\self\\maps");
        if (!maps) return;
        for (std::string line; std::getline(maps, line);) {
            if (line.find("libgcc_s.so") != std::string::npos) return;
        }
        Sleep(25);
    }
#endif
}

TEST(AddressSpace, CollectionTooLargeFailsWithOneRecordEveryTimeAndTheNextLoadSucceeds) {
    const std::string large = writeLargeCollection();
    const std::string small = VARNIX_EXAMPLES_DIR "/presets.xml";
    const CallReport smallUnsqueezed = loadOnNewThread(small);
    ASSERT_EQ(smallUnsqueezed.result, OK);
    waitUntilThreadExitNeedsNoLoad();

    const AddressSpaceLimit limit(kRoomLeft);
    ASSERT_EQ(limit.error(), "");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const CallReport report = loadOnNewThread(large);
        EXPECT_EQ(report.result, FAILED);
        EXPECT_TRUE(report.pointerUntouched);
        EXPECT_EQ(report.hostObjectsLeft, 0);
        ASSERT_EQ(report.recordCount, 1);
        EXPECT_EQ(report.records[0].severity, 3);
        EXPECT_EQ(report.records[0].text, "Failed to load preset collection [" + large + "]: std::bad_alloc");
    }
    const CallReport report = loadOnNewThread(small);
    EXPECT_EQ(report.result, OK);
    EXPECT_EQ(report.digest, smallUnsqueezed.digest);
    EXPECT_EQ(report.hostObjectsLeft, 0);
}

}  // namespace
