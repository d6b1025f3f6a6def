// The host's error indicators, kept across an exported call: the C library and
// system calls of a load (opening a file that is not there, converting numbers)
// set the thread's errno and, on Windows, its last error. The last error belongs
// to every module of the thread; errno is shared only with a host on the same C
// runtime (msvcrt.dll on Windows), but kept either way.
#pragma once

#include <cerrno>

#if defined(_WIN32)
// Declared here rather than through <windows.h>, whose FAILED macro would take
// the place of the result code.
extern "C" __declspec(dllimport) unsigned long __stdcall GetLastError(void);
extern "C" __declspec(dllimport) void __stdcall SetLastError(unsigned long);
#endif

namespace Varnix {

class HostErrorStateKept {
public:
#if defined(_WIN32)
    HostErrorStateKept() noexcept : savedLastError(GetLastError()), savedErrno(errno) {}
    ~HostErrorStateKept() {
        errno = savedErrno;
        SetLastError(savedLastError);
    }
#else
    HostErrorStateKept() noexcept : savedErrno(errno) {}
    ~HostErrorStateKept() { errno = savedErrno; }
#endif
    HostErrorStateKept(const HostErrorStateKept&) = delete;
    HostErrorStateKept& operator=(const HostErrorStateKept&) = delete;

private:
#if defined(_WIN32)
    unsigned long savedLastError;
#endif
    int savedErrno;
};

}  // namespace Varnix
