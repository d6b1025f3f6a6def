// One call of the library as a host makes it, read back completely before its
// objects are released: the answer, the caller's pointer, a digest of everything
// the host can read, the host objects left alive and the records written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "allocation_fault.h"
#include "host_under_test.h"

namespace HostCalls {

struct CallReport {
    Varnix::Result result = static_cast<Varnix::Result>(-1);
    bool pointerUntouched = false;
    int32_t presets = 0;
    uint64_t digest = 0;
    int32_t hostObjectsLeft = 0;
    AllocationFault::Window window;
    std::vector<HostUnderTest::Record> records;
    int32_t recordCount = 0;
};

// What the call does and reads back, all before its objects are released.
using Operation = void (*)(const std::string& path, CallReport& report);

void loadAndRead(const std::string& path, CallReport& report);
void createAndRead(const std::string& unused, CallReport& report);

}  // namespace HostCalls
