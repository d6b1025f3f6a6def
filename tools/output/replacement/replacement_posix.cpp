#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "replacement_steps.h"

namespace Varnix::Output::Replacement {
namespace {

// The new file while it exists under its own name, for the signal handler: an
// interrupt or a terminal hang-up removes it, and says that the file it was to
// replace is unchanged, before the process ends. One replacement runs at a time.
char pendingName[PATH_MAX + 1];
char pendingMessage[PATH_MAX + 64];
std::size_t pendingMessageLength = 0;
volatile std::sig_atomic_t pending = 0;

extern "C" void removeNewFileAndEnd(int signal) {
    if (pending) {
        ::unlink(pendingName);
        const bool told = ::write(STDERR_FILENO, pendingMessage, pendingMessageLength) >= 0;
        static_cast<void>(told);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    ::raise(signal);  // delivered, with its usual end, once this handler returns
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// While it lives: the ending signals remove the new file, and a file size limit
// makes a write fail (EFBIG) instead of ending the process.
class SignalScope {
public:
    SignalScope() {
        struct sigaction remove {};
        remove.sa_handler = removeNewFileAndEnd;
        sigemptyset(&remove.sa_mask);
        for (std::size_t index = 0; index < std::size(kEndingSignals); ++index) {
            ::sigaction(kEndingSignals[index], &remove, &saved[index]);
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &savedFileSize);
    }
    ~SignalScope() {
        for (std::size_t index = 0; index < std::size(kEndingSignals); ++index) {
            ::sigaction(kEndingSignals[index], &saved[index], nullptr);
        }
        ::sigaction(SIGXFSZ, &savedFileSize, nullptr);
    }
    SignalScope(const SignalScope&) = delete;
    SignalScope& operator=(const SignalScope&) = delete;

private:
    struct sigaction saved[std::size(kEndingSignals)] {};
    struct sigaction savedFileSize {};
};

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : value(descriptor) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return value; }
    bool close() {
        const int descriptor = value;
        value = -1;
        return descriptor < 0 || ::close(descriptor) == 0;
    }

private:
    int value;
};

// The new file beside the one it replaces, removed unless it was renamed over it.
class NewFile {
public:
    explicit NewFile(const std::string& target)
        : name(folderOf(target) + "/." + baseName(target) + ".varnix-XXXXXX"), descriptor(::mkostemp(name.data(), O_CLOEXEC)) {
        created = descriptor.get() >= 0;
        const std::string message = "interrupted: " + target + " is unchanged\n";
        if (created && name.size() < sizeof pendingName && message.size() <= sizeof pendingMessage) {
            std::memcpy(pendingName, name.c_str(), name.size() + 1);
            std::memcpy(pendingMessage, message.data(), message.size());
            pendingMessageLength = message.size();
            pending = 1;
        }
    }
    ~NewFile() {
        descriptor.close();
        if (created && !renamed) ::unlink(name.c_str());
        pending = 0;
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int get() const { return descriptor.get(); }
    bool close() { return descriptor.close(); }
    bool renameOver(const std::string& target) {
        renamed = ::rename(name.c_str(), target.c_str()) == 0;
        if (renamed) pending = 0;
        return renamed;
    }
    static std::string folderOf(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        return slash == 0 ? std::string() : path.substr(0, slash);
    }

private:
    static std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

    std::string name;
    Descriptor descriptor;
    bool created = false;
    bool renamed = false;
};

Steps failure(Outcome outcome, int error = 0) { return {outcome, error ? std::strerror(error) : ""}; }

bool isNoSpace(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

Steps writeFailure(int error) { return failure(isNoSpace(error) ? Outcome::noSpace : Outcome::failed, error); }

// The path with every symbolic link resolved: the file that is replaced.
std::string resolved(const std::string& path, int& error) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    error = real ? 0 : errno;
    return real ? std::string(real.get()) : std::string();
}

bool holds(const std::string& path, std::string_view expected) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (static_cast<std::uint64_t>(status.st_size) != expected.size()) return false;
    std::string chunk(kWriteChunk, '\0');
    std::size_t compared = 0;
    for (;;) {
        const ssize_t count = ::read(file.get(), chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return count == 0 && compared == expected.size();
        const auto length = static_cast<std::size_t>(count);
        if (compared + length > expected.size() || expected.compare(compared, length, chunk.data(), length) != 0) return false;
        compared += length;
    }
}

int writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), std::min(bytes.size(), kWriteChunk));
        if (count < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

// The owner and group where the process may give them (only root may give
// another owner), then the permission bits, which a change of owner clears in part.
bool takeOwnerAndMode(int descriptor, const struct stat& original) {
    const bool owned = ::fchown(descriptor, original.st_uid, original.st_gid) == 0 ||
                       ::fchown(descriptor, static_cast<uid_t>(-1), original.st_gid) == 0;
    static_cast<void>(owned);  // a new file of this process's own owner is no failure
    return ::fchmod(descriptor, original.st_mode & 07777) == 0;
}

void syncFolder(const std::string& folder) {
    Descriptor handle(::open(folder.empty() ? "/" : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename is done; this only makes it reach the disk now, so a failure changes nothing.
    const bool synced = handle.get() >= 0 && ::fsync(handle.get()) == 0;
    static_cast<void>(synced);
}

}  // namespace

Steps replaceThroughNewFile(const std::string& path, std::string_view expected, std::string_view bytes) {
    int error = 0;
    const std::string target = resolved(path, error);
    if (target.empty()) return failure(error == ENOENT || error == ENOTDIR ? Outcome::gone : Outcome::failed, error);
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0) return failure(Outcome::gone, errno);
    if (!S_ISREG(status.st_mode)) return failure(Outcome::notRegular);
    // Root may write any file: the owner's write bit says whether it is meant to be written.
    if ((status.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0) return failure(Outcome::readOnly);
    if (!holds(target, expected)) return failure(Outcome::changed);

    const SignalScope signals;
    NewFile file(target);
    if (file.get() < 0) {
        error = errno;
        if (isNoSpace(error)) return failure(Outcome::noSpace, error);
        return failure(error == EACCES || error == EPERM || error == EROFS ? Outcome::folderReadOnly : Outcome::failed, error);
    }
    if (!takeOwnerAndMode(file.get(), status)) return failure(Outcome::failed, errno);
    if ((error = writeAll(file.get(), bytes)) != 0) return writeFailure(error);
    if (::fsync(file.get()) != 0) return writeFailure(errno);
    if (!file.close()) return writeFailure(errno);
    if (!holds(target, expected)) return failure(Outcome::changed);
    if (!file.renameOver(target)) {
        error = errno;
        return failure(error == EACCES || error == EPERM ? Outcome::readOnly
                       : error == EROFS                  ? Outcome::folderReadOnly
                                                         : Outcome::failed,
                       error);
    }
    syncFolder(NewFile::folderOf(target));
    return {Outcome::replaced, {}};
}

}  // namespace Varnix::Output::Replacement
