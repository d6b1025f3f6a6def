/*
 * Moves raw bytes through standard input and output, with one implementation for Windows and one
 * for POSIX. prepareStandardStreams has to run before the first transfer; a read returns what one
 * call delivers, while a write loops until all bytes are out or one fails.
 */
#include "standard_streams.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

#include <algorithm>
#include <climits>

namespace Varnix::LanguageServer {

#ifdef _WIN32

void prepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::size_t readStandardInput(char* buffer, std::size_t capacity) {
    DWORD read = 0;
    // Capped at 1 MiB, so the size fits a DWORD.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 20));
    if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, wanted, &read, nullptr)) return 0;
    return read;
}

bool writeStandardOutput(std::string_view bytes) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        // Zero bytes written counts as failure; otherwise the loop could spin forever.
        if (!WriteFile(output, bytes.data(), piece, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

#else

// With SIGPIPE ignored, writing to a closed pipe fails with EPIPE and writeStandardOutput returns
// false.
void prepareStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

std::size_t readStandardInput(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t read = ::read(STDIN_FILENO, buffer, std::min<std::size_t>(capacity, SSIZE_MAX));
        if (read >= 0) return static_cast<std::size_t>(read);
        // A signal that interrupts the read is not the end of input, so only EINTR retries.
        if (errno != EINTR) return 0;
    }
}

bool writeStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

#endif

}  // namespace Varnix::LanguageServer
