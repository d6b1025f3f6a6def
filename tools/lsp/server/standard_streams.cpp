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

// Where the reading thread is: outside its ReadFile, inside it (holding nothing
// but the read: no lock, no memory of its own), or claimed by a stop there, when
// it waits to be ended whether or not the read returns.
enum ReadState : int { outside, inside, claimed };
std::atomic<int> readState{outside};

}  // namespace

std::size_t readStandardInput(char* buffer, std::size_t capacity) {
    if (!readingThread.load()) readingThread.store(currentThread());
    DWORD read = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 20));
    readState.store(inside);
    const bool readSome = !readingStopped.load() && ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, wanted, &read, nullptr);
    int expected = inside;
    if (!readState.compare_exchange_strong(expected, outside)) Sleep(INFINITE);  // claimed: about to be ended
    return readSome && !readingStopped.load() ? read : 0;
}

// The blocked read is cancelled; where the system does not cancel a read of a
// pipe (Wine), the reader, still inside it when asked again, is ended there.
bool stopReadingStandardInput() {
    const bool askedBefore = readingStopped.exchange(true);
    const HANDLE thread = readingThread.load();
    if (!thread) return false;
    if (!askedBefore) {
        CancelSynchronousIo(thread);
        return false;
    }
    int expected = inside;
    if (!readState.compare_exchange_strong(expected, claimed)) return false;
    TerminateThread(thread, 0);
    WaitForSingleObject(thread, INFINITE);
    return true;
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

bool stopReadingStandardInput() {
    readingStopped.store(true);
    if (stopPipe[1] >= 0) {
        const char wake = 0;
        [[maybe_unused]] const ssize_t written = ::write(stopPipe[1], &wake, 1);
    }
    return false;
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
