// Reads one input of varnix-inspect once, into memory, within limits: the
// library's load and the checks then work on the same bytes, however the file
// changes meanwhile. Only regular files are read (a FIFO would block, a device
// such as /dev/zero never ends); standard input is read as it comes.
#pragma once

#include <string>

#include "input_limits.h"

namespace Varnix::Inspect {

struct Input {
    std::string bytes;
    std::string problem;  // why the input was not read, as an instruction to the user; empty when it was

    bool read() const { return problem.empty(); }
};

// The problem texts name `path` as given; the report escapes it where it shows it.
Input readInputFile(const std::string& path, const InputLimits& limits);

// Standard input, whatever it is (a pipe, a file), up to the limit.
Input readStandardInput(const InputLimits& limits);

}  // namespace Varnix::Inspect
