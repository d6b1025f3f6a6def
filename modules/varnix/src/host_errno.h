// The host's errno, kept across an exported call: the C library calls of a load
// (opening a file that is not there, converting numbers) set it, and the host
// shares it with the library (the thread's errno; on Windows through msvcrt.dll).
#pragma once

#include <cerrno>

namespace Varnix {

class HostErrnoKept {
public:
    HostErrnoKept() noexcept : saved(errno) {}
    ~HostErrnoKept() { errno = saved; }
    HostErrnoKept(const HostErrnoKept&) = delete;
    HostErrnoKept& operator=(const HostErrnoKept&) = delete;

private:
    int saved;
};

}  // namespace Varnix
