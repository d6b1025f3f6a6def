#include "standard_streams.h"

#ifdef _WIN32
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <optional>

namespace Varnix::LanguageServer {
namespace {

std::atomic<bool> readingStopped{false};

}  // namespace

#ifdef _WIN32

void prepareStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

namespace {

// The reading thread, whose blocked read stopReadingStandardInput cancels.
std::atomic<HANDLE> readingThread{nullptr};

HANDLE currentThread() {
    HANDLE thread = nullptr;
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    return thread;
}

// A pipe's bytes waiting to be read; none when the input is no pipe (a console,
// a file). `ended`: the pipe's writer has closed it.
std::optional<DWORD> waitingInPipe(HANDLE input, bool& ended) {
    DWORD waiting = 0;
    if (PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr)) return waiting;
    ended = GetLastError() == ERROR_BROKEN_PIPE;
    return std::nullopt;
}

}  // namespace

// A pipe is read only when it holds bytes, so that the reader sees a stop within
// a few milliseconds: a read blocked on a pipe is not cancelled on every Windows
// the server runs on (not under Wine). The pauses grow from 1 to 16 ms while the
// pipe stays empty. Other input is read blocking, and a stop cancels that read.
std::size_t readStandardInput(char* buffer, std::size_t capacity) {
    if (!readingThread.load()) readingThread.store(currentThread());
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 20));
    for (DWORD pause = 1; !readingStopped.load(); pause = std::min<DWORD>(pause * 2, 16)) {
        bool ended = false;
        const std::optional<DWORD> waiting = waitingInPipe(input, ended);
        if (ended) return 0;
        if (waiting && *waiting == 0) {
            Sleep(pause);
            continue;
        }
        if (waiting) wanted = std::min(wanted, *waiting);
        DWORD read = 0;
        if (!ReadFile(input, buffer, wanted, &read, nullptr)) return 0;
        return readingStopped.load() ? 0 : read;
    }
    return 0;
}

void stopReadingStandardInput() {
    readingStopped.store(true);
    if (const HANDLE thread = readingThread.load()) CancelSynchronousIo(thread);
}

bool writeStandardOutput(std::string_view bytes) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WriteFile(output, bytes.data(), piece, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

#else

namespace {

// Written to when reading stops: the reader waits for it beside the input.
int stopPipe[2] = {-1, -1};

}  // namespace

void prepareStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
    if (pipe(stopPipe) == 0) {
        fcntl(stopPipe[0], F_SETFD, FD_CLOEXEC);
        fcntl(stopPipe[1], F_SETFD, FD_CLOEXEC);
    }
}

std::size_t readStandardInput(char* buffer, std::size_t capacity) {
    for (;;) {
        if (readingStopped.load()) return 0;
        pollfd waited[2] = {{STDIN_FILENO, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(waited, stopPipe[0] >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (readingStopped.load()) return 0;
        const ssize_t read = ::read(STDIN_FILENO, buffer, std::min<std::size_t>(capacity, SSIZE_MAX));
        if (read >= 0) return static_cast<std::size_t>(read);
        if (errno != EINTR) return 0;
    }
}

void stopReadingStandardInput() {
    readingStopped.store(true);
    if (stopPipe[1] >= 0) {
        const char wake = 0;
        [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &wake, 1);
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
