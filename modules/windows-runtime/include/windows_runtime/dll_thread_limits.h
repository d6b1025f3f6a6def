// Included first into every source of the DLLs on Windows (-include, see
// modules/windows-runtime/CMakeLists.txt). The DLLs' thread functions
// (src/dll_threads.cpp) serve one recursive mutex and one condition variable,
// those of the function-local statics' guard, with one lock and one condition
// for the whole DLL: a recursive mutex or a condition variable of the DLLs' own
// would silently share them. Naming one is therefore a compile error here.
#pragma once

#if defined(__cplusplus)
#include <condition_variable>
#include <mutex>

#pragma GCC poison recursive_mutex recursive_timed_mutex condition_variable condition_variable_any
#endif
