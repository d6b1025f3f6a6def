// The ways varnix-inspect shows a file's report.
#pragma once

#include <string>

#include "file_report.h"

namespace Varnix::Inspect {

// Everything: header, presets, log, parse error, findings, summary.
std::string textReport(const FileReport& report);
// Only the findings, one line each: FILE:LINE:COLUMN: SEVERITY: message [check].
std::string checkReport(const FileReport& report);
// One JSON document on one line.
std::string jsonReport(const FileReport& report);

const char* logSeverityName(int32_t severity);
// "FILE:LINE:COLUMN: SEVERITY: message [check]" of one finding.
std::string checkLine(const std::string& path, const Varnix::Inspection::Inspection& inspection,
                      const Varnix::Inspection::Finding& finding);

}  // namespace Varnix::Inspect
