// In our programs the statically linked C++ runtime runs on winpthreads, whose
// once-routines and mutexes allocate on first use, and do not survive that
// allocation failing: the unwinder's register table and frame index (a
// once-routine that dereferences a failed allocation), the locale that reports
// are formatted in (the same), and the lock of the emergency pool that exceptions
// are allocated from when malloc fails (failing, it throws again through the same
// path without end). warmUpRuntime uses each once before main, while memory is
// there (program_start.cpp); the program is linked with --wrap=malloc, which
// windows_runtime_program adds. Our DLLs need none of this: their thread
// functions allocate nothing (dll_threads.cpp).
#pragma once

namespace Varnix {

void warmUpRuntime() noexcept;

}  // namespace Varnix
