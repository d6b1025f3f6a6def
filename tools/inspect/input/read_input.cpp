/*
 * Reads a file or standard input into memory up to a size limit, and gives back either the bytes
 * or a text that says why there are none. Functions with the same names for Windows and POSIX hide
 * the system calls from the rest. A file is opened once and then used through its descriptor: its
 * kind and size are checked, readAll collects the bytes, and readsTheSame goes through the file
 * again to compare them. Standard input goes straight to readAll.
 */
#include "read_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Varnix::Inspect {
namespace {

#ifdef _WIN32
using FileStatus = struct _stat64;
// Without _O_BINARY the C runtime would turn CR LF into LF, and the number of bytes read would no
// longer match st_size.
constexpr int kOpenFlags = _O_RDONLY | _O_BINARY | _O_NOINHERIT;
int openFile(const char* path) { return _open(path, kOpenFlags); }
int statusOf(int descriptor, FileStatus& status) { return _fstat64(descriptor, &status); }
long long readSome(int descriptor, char* buffer, unsigned size) { return _read(descriptor, buffer, size); }
void closeFile(int descriptor) { _close(descriptor); }
bool rewind(int descriptor) { return _lseeki64(descriptor, 0, SEEK_SET) == 0; }
long long modifiedNanoseconds(const FileStatus&) { return 0; }  // seconds only
bool isRegular(const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
bool isFolder(const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFDIR; }
constexpr int kStandardInput = 0;
#else
using FileStatus = struct stat;
// O_NONBLOCK: opening a FIFO must not wait for a writer; regular files ignore it.
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
int openFile(const char* path) { return ::open(path, kOpenFlags); }
int statusOf(int descriptor, FileStatus& status) { return ::fstat(descriptor, &status); }
long long readSome(int descriptor, char* buffer, unsigned size) { return ::read(descriptor, buffer, size); }
void closeFile(int descriptor) { ::close(descriptor); }
bool rewind(int descriptor) { return ::lseek(descriptor, 0, SEEK_SET) == 0; }
long long modifiedNanoseconds(const FileStatus& status) { return status.st_mtim.tv_nsec; }
bool isRegular(const FileStatus& status) { return S_ISREG(status.st_mode); }
bool isFolder(const FileStatus& status) { return S_ISDIR(status.st_mode); }
constexpr int kStandardInput = STDIN_FILENO;
#endif

constexpr unsigned kChunkBytes = 64 * 1024;
constexpr int kReadAttempts = 3;

// Whether the file's bytes from where it stands are `bytes`, to the end.
bool readsTheSame(int descriptor, const std::string& bytes) {
    std::string chunk(kChunkBytes, '\0');
    std::size_t compared = 0;
    for (;;) {
        const long long count = readSome(descriptor, chunk.data(), kChunkBytes);
        // A signal interrupted the read before a byte came, so asking again loses nothing.
        if (count < 0 && errno == EINTR) continue;
        // Zero is the end of the file. The bytes are the same only if all of them have been
        // compared by then, so a file that became shorter gives false, as does a read error.
        if (count <= 0) return count == 0 && compared == bytes.size();
        const auto length = static_cast<std::size_t>(count);
        // A file that has grown fails on the length alone, before its bytes are compared.
        if (compared + length > bytes.size() || bytes.compare(compared, length, chunk, 0, length) != 0) return false;
        compared += length;
    }
}

bool sameVersion(const FileStatus& before, const FileStatus& after) {
    return before.st_size == after.st_size && before.st_mtime == after.st_mtime &&
           modifiedNanoseconds(before) == modifiedNanoseconds(after);
}

// Owns one open descriptor and closes it on every way out of the scope. A copy would close the
// same number twice, so copying is deleted. A negative value, from an open that failed, is held
// but not closed.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : value(descriptor) {}
    ~Descriptor() {
        if (value >= 0) closeFile(value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return value; }

private:
    int value;
};

std::string cannotOpen(const std::string& name, const std::string& why) { return "cannot open " + name + ": " + why; }

std::string openFailure(const std::string& path, int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return cannotOpen(path, "there is no such file; check the name and the folder (a relative path starts "
                                    "from the current folder)");
        // Also reached from readInputFile, which passes EISDIR itself once it knows that the path
        // is a folder.
        case EISDIR: return cannotOpen(path, "it is a folder, not a preset file");
        case EACCES:
        case EPERM: return cannotOpen(path, "the file cannot be read; check its permissions");
        default: return cannotOpen(path, std::string("the system says: ") + std::strerror(error));
    }
}

std::string tooLarge(const std::string& name, const InputLimits& limits) {
    return "not read: " + name + " is larger than the limit of " + std::to_string(limits.maxBytes) +
           " bytes; give a larger one with --max-size (for example --max-size 512M) if the file is meant to be "
           "this large";
}

std::string readFailure(const std::string& name, int error) {
    return "cannot read " + name + ": the system says: " + std::strerror(error);
}

// Reads until the end, or one byte past the limit; `problem` says why it stopped early.
Input readAll(int descriptor, const std::string& name, const InputLimits& limits) {
    Input input;
    std::string chunk(kChunkBytes, '\0');
    // An input of exactly maxBytes is accepted: the loop goes round once more and the read gives
    // 0. With a limit of 100000 and full chunks, the second append makes 131072 bytes and ends the
    // loop, so the text passes the limit by one chunk at most.
    while (input.bytes.size() <= limits.maxBytes) {
        const long long count = readSome(descriptor, chunk.data(), kChunkBytes);
        if (count == 0) return input;
        if (count < 0) {
            if (errno == EINTR) continue;
            input.problem = readFailure(name, errno);
            break;
        }
        input.bytes.append(chunk, 0, static_cast<std::size_t>(count));
    }
    // A read error has set its text already; an empty one here means that the loop ended on the
    // size.
    if (input.problem.empty()) input.problem = tooLarge(name, limits);
    input.bytes.clear();
    // clear() alone may keep the memory, which can be as large as the limit; this asks for it to
    // be given back.
    input.bytes.shrink_to_fit();
    return input;
}

}  // namespace

Input readInputFile(const std::string& path, const InputLimits& limits) {
    Descriptor file(openFile(path.c_str()));
    if (file.get() < 0) {
        // Windows refuses to open a folder with "permission denied".
        const int error = errno;
        bool folder = false;
#ifdef _WIN32
        FileStatus status{};
        folder = _stat64(path.c_str(), &status) == 0 && isFolder(status);
#endif
        return {{}, openFailure(path, folder ? EISDIR : error)};
    }
    FileStatus status{};
    // Asks the open descriptor and not the path, so the answer is about the file being read even
    // if the name leads to another one by now.
    if (statusOf(file.get(), status) != 0) return {{}, readFailure(path, errno)};
    // POSIX lets a folder be opened for reading, so one can get this far with a valid descriptor.
    if (isFolder(status)) return {{}, openFailure(path, EISDIR)};
    if (!isRegular(status)) {
        return {{}, "not read: " + path + " is not a regular file (a pipe, a device or a socket); save the collection "
                                          "to a file first, or give it on standard input as -"};
    }
    // Spares reading a file that is known to be too large. readAll still counts as it goes,
    // because the file can grow after this check.
    if (static_cast<std::uint64_t>(status.st_size) > limits.maxBytes) return {{}, tooLarge(path, limits)};
    // A file written while it is read would give bytes of two versions: its size
    // and time of change must be the same after the read as before, and a second
    // read must give the same bytes (the time of change is only as fine as the
    // system's clock tick), else it is read again.
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        Input input = readAll(file.get(), path, limits);
        FileStatus after{};
        if (!input.read() || statusOf(file.get(), after) != 0) return input;
        // The two statuses can agree with each other while the read gave fewer or more bytes, so
        // the length is compared with the size as well.
        const bool unchanged = sameVersion(status, after) && input.bytes.size() == static_cast<std::uint64_t>(after.st_size);
        // readAll left the position at the end, and the comparison has to start from the first
        // byte.
        if (!rewind(file.get())) return input;
        if (unchanged && readsTheSame(file.get(), input.bytes)) return input;
        // The next attempt is measured against the newest status. If the file changed during the
        // first read only, the second finds the same status before and after and can succeed;
        // measured against the first status, a new time of change would never match.
        status = after;
        if (!rewind(file.get())) break;
    }
    return {{}, "not read: " + path + " changed while it was read, " + std::to_string(kReadAttempts) +
                    " times; inspect it again once it is no longer being written"};
}

// A pipe cannot be rewound, so standard input gets a single pass, without the check of its kind or
// the second read that files get.
Input readStandardInput(const InputLimits& limits) {
#ifdef _WIN32
    _setmode(kStandardInput, _O_BINARY);
#endif
    return readAll(kStandardInput, "standard input", limits);
}

}  // namespace Varnix::Inspect
