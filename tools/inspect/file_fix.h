// --fix: one FILE's fixes applied in place (or shown as a diff), with what was
// not applied and why, and the report of the file as it is then.
#pragma once

#include <string>

#include "file_report.h"
#include "options.h"

namespace Varnix::Inspect {

struct FileFix {
    FileReport report;   // of the document after the fixes
    std::string diff;    // --diff: the change as a unified diff; empty when nothing changed
    std::string notices; // one line per fix applied or not applied, FILE:LINE:COLUMN: ...
    // Why the fixed file was not written, saying that it was left as it was; empty
    // when it was written (or --diff). The file is written only if it still holds
    // the bytes read, and atomically: never a part of it.
    std::string writeProblem;
};

// Standard input ("-") is fixed only with --diff: there is no file to write.
FileFix fixFile(const std::string& path, const Options& options);

}  // namespace Varnix::Inspect
