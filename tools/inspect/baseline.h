// --baseline FILE: a SARIF log saved earlier (by --format sarif); a finding it
// holds is "unchanged", every other one "new", and only new ones are reported.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "file_report.h"

namespace Varnix::Inspect {

class Baseline {
public:
    // The problem as an instruction when the file is no SARIF log of this tool; empty when it was read.
    std::string read(const std::string& path);
    // Marks report.unchanged: which findings the baseline holds.
    void mark(FileReport& report) const;

private:
    std::set<std::pair<std::string, std::string>> known;  // (artifact URI, fingerprint)
};

// The key under which a SARIF result carries its fingerprint (partialFingerprints).
inline constexpr const char* kFingerprintKey = "varnixFinding/v1";

}  // namespace Varnix::Inspect
