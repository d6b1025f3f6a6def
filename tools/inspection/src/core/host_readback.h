// What the host reads back from a loaded collection through the host services
// (the stand-in Kestrin's read-back functions), and the library's records of a
// load, captured while it runs.
#pragma once

#include <vector>

#include "varnix_inspection/inspection.h"
#include "varnix/preset_collection.h"

namespace Varnix::Inspection {

void readBack(IPresetCollection& collection, Inspection& inspection);

// Routes the host's log records into `records` while it lives.
class LogCapture {
public:
    explicit LogCapture(std::vector<LogRecord>& records);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    std::vector<LogRecord>& records;
    int32_t previousLevel = 0;
    friend struct LogSink;
};

}  // namespace Varnix::Inspection
