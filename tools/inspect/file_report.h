// One FILE of the command line: its bytes, read once, inspected by the core.
#pragma once

#include <string>
#include <vector>

#include "varnix_inspection/configuration.h"
#include "varnix_inspection/inspection.h"

namespace Varnix::Inspect {

struct FileReport {
    std::string path;
    std::string openProblem;  // why the file cannot be read; empty when it can
    Varnix::Inspection::Inspection inspection;
    Varnix::Inspection::Configuration configuration;  // the team's settings that applied to it
    // With --baseline: for each finding, whether the baseline holds it; empty without one.
    std::vector<bool> unchanged;

    bool readable() const { return openProblem.empty(); }
    bool loaded() const { return readable() && inspection.loaded(); }
    // The findings of `severity` that are new (all of them without a baseline).
    std::size_t count(Varnix::Inspection::Severity severity) const {
        if (!readable()) return 0;
        std::size_t found = 0;
        for (std::size_t index = 0; index < inspection.findings.size(); ++index) {
            found += inspection.findings[index].severity == severity && !(index < unchanged.size() && unchanged[index]);
        }
        return found;
    }
};

}  // namespace Varnix::Inspect
