// One FILE of the command line, from its name to its report, and a report in
// the chosen output mode as it is written.
#pragma once

#include <string>

#include "file_report.h"
#include "input/input_limits.h"
#include "options.h"

namespace Varnix::Inspect {

// "-" reads standard input. The bytes are read once, within the limits; the
// library's load and the checks both work on them. `mode` says what the report
// needs: --check and SARIF show only findings.
FileReport inspectFile(const std::string& path, const InputLimits& limits, OutputMode mode);

// A report for a file whose inspection failed (memory ran out): shown like a
// file that cannot be read.
FileReport notInspected(const std::string& path, const std::string& why);

// The report in text, check or JSON form (SARIF gathers every file in one log);
// text and check output escaped for the terminal throughout.
std::string renderReport(const FileReport& report, OutputMode mode);

}  // namespace Varnix::Inspect
