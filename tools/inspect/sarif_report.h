// --format sarif: one SARIF 2.1.0 log for all FILEs, with one run whose tool
// lists every check as a rule, and one result per finding.
#pragma once

#include <string>
#include <vector>

#include "file_report.h"
#include "report_output.h"

namespace Varnix::Inspect {

// Written as it is made, on one line: the log's start with the first file, each
// result as it is made, the invocation (which says whether every file could be
// read) at the end. So the log costs no memory per finding beyond the finding.
class SarifLog {
public:
    explicit SarifLog(ReportWriter writer);

    // The findings of one file, as results (a file that cannot be read as a
    // notification of the run's invocation). Memory running out part of the way
    // leaves the results written so far and a notification saying so, and the
    // answer is false.
    bool add(const FileReport& report);
    // A file that has no results, with the reason, as a notification.
    void addProblem(const std::string& path, const std::string& problem);
    // The end of the log.
    void finish();

private:
    void start();

    ReportWriter write;
    bool started = false;
    bool firstResult = true;
    std::vector<std::string> notifications;  // each one written already as JSON
};

}  // namespace Varnix::Inspect
