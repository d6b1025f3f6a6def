// The ways varnix-inspect shows a file's report.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "file_report.h"

namespace Varnix::Inspect {

// Everything: header, presets, log, parse error, findings, summary.
std::string textReport(const FileReport& report);
// Only the findings, one line each: FILE:LINE:COLUMN: SEVERITY: message [check].
std::string checkReport(const FileReport& report);
// Where a report is written, piece by piece as it is made.
using ReportWriter = std::function<void(std::string_view)>;

// One JSON document on one line, written as it is made: each preset and each
// finding is made, written and let go in turn, so the report costs no memory per
// finding. Memory running out within the list of presets or findings ends that
// list there: the document stays whole and says so ("incomplete"), and the
// answer is false.
bool writeJsonReport(const FileReport& report, const ReportWriter& write);
std::string jsonReport(const FileReport& report);
// One finding as the report's list of findings holds it.
std::string findingJsonText(const Varnix::Inspection::Inspection& inspection, const Varnix::Inspection::Finding& finding);

// "FILE:LINE:COLUMN: SEVERITY: message [check]" of one finding.
std::string checkLine(const std::string& path, const Varnix::Inspection::Inspection& inspection,
                      const Varnix::Inspection::Finding& finding);

}  // namespace Varnix::Inspect
