// What the core reads back from the host services the library loads into: the
// records the library writes during a load, and what a dictionary holds. The
// tools run the library with the stand-in Kestrin, whose readback is
// standInReadback(). Records are captured per thread, so two inspections can run
// on two threads at once.
#pragma once

#include <memory>
#include <vector>

#include "varnix/kestrin/dictionary.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspection {

class HostReadback {
public:
    virtual ~HostReadback() = default;

    // While it lives, the records the library writes on the thread that made it
    // are added to the given list.
    class RecordCapture {
    public:
        virtual ~RecordCapture() = default;
    };
    virtual std::unique_ptr<RecordCapture> captureRecords(std::vector<LogRecord>& records) const = 0;
    // The items of a dictionary the host services made, in their order.
    virtual std::vector<Parameter> dictionaryItems(Kestrin::IDictionary* dictionary) const = 0;
};

const HostReadback& standInReadback();

}  // namespace Varnix::Inspection
