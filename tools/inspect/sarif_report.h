// --format sarif: one SARIF 2.1.0 log for all FILEs, with one run whose tool
// lists every check as a rule, and one result per finding.
#pragma once

#include <memory>
#include <string>

#include "file_report.h"

namespace Varnix::Inspect {

class SarifLog {
public:
    SarifLog();
    ~SarifLog();
    SarifLog(const SarifLog&) = delete;
    SarifLog& operator=(const SarifLog&) = delete;

    // The findings of one file, as results (a file that cannot be read as a
    // notification of the run's invocation).
    void add(const FileReport& report);
    // The whole log, on one line.
    std::string text() const;

private:
    struct Results;
    std::unique_ptr<Results> results;
};

// A file name as a URI reference: '\' as '/', bytes outside the unreserved
// characters and '/' percent-encoded; an absolute path as a file URI.
std::string uriOf(const std::string& path);

}  // namespace Varnix::Inspect
