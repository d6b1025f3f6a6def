// The statically linked C++ runtime and its thread library set up several things
// on first use, with an allocation whose failure they do not survive: the
// unwinder's register table and frame index (thread library's once-routine, which
// dereferences a failed allocation), the locale the log records are formatted in
// (the same once-routine), and the lock of the emergency pool that exceptions are
// allocated from when malloc fails (created with malloc; failing, it throws again
// through the same path without end). warmUpRuntime uses each once while the DLL
// is being attached and memory is there.
#pragma once

namespace Varnix {

void warmUpRuntime() noexcept;

}  // namespace Varnix
