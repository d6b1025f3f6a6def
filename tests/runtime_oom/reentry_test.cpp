// A host service that calls the library again in the middle of a call: the logger
// receives the record of a failing load while the library is handling the failure,
// and loads and creates from there. The nested calls share the outer call's
// exception state (Windows) and leave it as they found it. (They write no records:
// the stand-in's logger holds its lock while it hands a record on.)
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fault_documents.h"
#include "host_calls.h"
#include "host_under_test.h"

namespace {

using HostCalls::CallReport;
using Varnix::FAILED;
using Varnix::OK;

std::string badNumberPath;
thread_local bool insideHook = false;
thread_local CallReport nestedLoad;
thread_local CallReport nestedCreate;

void callTheLibraryAgain() {
    if (insideHook) return;
    insideHook = true;
    HostUnderTest::exports().setLogLevel(0);
    HostCalls::loadAndRead(badNumberPath, nestedLoad);  // throws and catches inside the library
    HostCalls::createAndRead("", nestedCreate);
    HostUnderTest::exports().setLogLevel(4);
    insideHook = false;
}

TEST(Reentry, LoggerThatCallsTheLibraryWhileALoadFails) {
    for (const FaultDocument& document : faultDocuments("runtime-oom-reentry")) {
        if (std::string(document.name) == "bad number") badNumberPath = document.path;
    }
    ASSERT_FALSE(badNumberPath.empty());
    HostUnderTest::setRecordHook(&callTheLibraryAgain);
    CallReport outer[2];
    CallReport nested[2][2];
    std::thread worker([&] {
        for (int i = 0; i < 2; ++i) {
            HostCalls::loadAndRead(badNumberPath, outer[i]);
            nested[i][0] = nestedLoad;
            nested[i][1] = nestedCreate;
        }
    });
    worker.join();
    HostUnderTest::setRecordHook(nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("load " + std::to_string(i + 1) + " on the thread");
        EXPECT_EQ(outer[i].result, FAILED);
        EXPECT_TRUE(outer[i].pointerUntouched);
        EXPECT_EQ(nested[i][0].result, FAILED);
        EXPECT_EQ(nested[i][1].result, OK);
    }
}

}  // namespace
