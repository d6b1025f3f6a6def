// The three ways varnix-inspect shows a file's report.
#pragma once

#include <string>

#include "report.h"

namespace Inspect {

// Everything: header, presets, log, parse error, warnings, summary.
std::string textReport(const FileReport& report);
// Only the findings, one line each: FILE:LINE:COLUMN: CHECK: message.
std::string checkReport(const FileReport& report);
// One JSON document on one line.
std::string jsonReport(const FileReport& report);

const char* severityName(int32_t severity);
// The offending line, cut to a window around the column, and a caret line.
std::string excerptWithCaret(const std::string& line, SourcePosition at, const std::string& indent);

}  // namespace Inspect
