// One FILE of the command line: its bytes, read once, inspected by the core.
#pragma once

#include <string>

#include "varnix_inspection/inspection.h"

namespace Varnix::Inspect {

struct FileReport {
    std::string path;
    std::string openProblem;  // why the file cannot be read; empty when it can
    Varnix::Inspection::Inspection inspection;

    bool readable() const { return openProblem.empty(); }
    bool loaded() const { return readable() && inspection.loaded(); }
    std::size_t count(Varnix::Inspection::Severity severity) const {
        return readable() ? inspection.count(severity) : 0;
    }
};

}  // namespace Varnix::Inspect
