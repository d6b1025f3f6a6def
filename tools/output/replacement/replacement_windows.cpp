/*
 * Replaces a file on Windows by writing the new bytes to a temporary file in the same folder and
 * moving that over the target, so the target keeps its old content until the move.
 * replaceThroughNewFile resolves the path, refuses targets it may not replace, and compares the
 * content with what the caller expects both before the work and just before the move. NewFile owns
 * the temporary file and deletes it on each early return; through pendingName and pending it
 * shares the name with the console handler, which ConsoleScope registers.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "replacement_steps.h"

namespace Varnix::Output::Replacement {
namespace {

// The new file while it exists under its own name, for the console's Ctrl+C
// and close handler, which removes it before the process ends. One
// replacement runs at a time.
wchar_t pendingName[MAX_PATH * 4];
// Set only after pendingName is complete, because Windows runs the console handler on a thread of
// its own.
volatile LONG pending = 0;

BOOL WINAPI removeNewFile(DWORD) {
    if (pending) DeleteFileW(pendingName);
    // FALSE passes the event on to the next handler, in the end the default one.
    return FALSE;  // the process then ends as it would have
}

class ConsoleScope {
public:
    ConsoleScope() { SetConsoleCtrlHandler(removeNewFile, TRUE); }
    ~ConsoleScope() { SetConsoleCtrlHandler(removeNewFile, FALSE); }
    ConsoleScope(const ConsoleScope&) = delete;
    ConsoleScope& operator=(const ConsoleScope&) = delete;
};

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : value(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return value; }
    // Both values count as closed, since Windows functions report failure with one or the other.
    bool open() const { return value != INVALID_HANDLE_VALUE && value != nullptr; }
    bool close() {
        // The value is cleared before the handle is closed, so a second call, such as the
        // destructor's after an explicit close, does nothing and returns true.
        const HANDLE handle = value;
        value = INVALID_HANDLE_VALUE;
        return handle == INVALID_HANDLE_VALUE || handle == nullptr || CloseHandle(handle);
    }
    void reset(HANDLE handle) {
        close();
        value = handle;
    }

private:
    HANDLE value;
};

std::wstring wide(const std::string& text) {
    // The first call only measures and the second converts. The size is passed explicitly, so no
    // terminating zero is counted or stored.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

std::string systemWords(DWORD error) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the function allocates the text and stores its address through the cast
    // pointer, so LocalFree must release it. IGNORE_INSERTS is needed because no arguments are
    // supplied for placeholders in the message.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    // Without a system text the number stands in: code 5 would give "error 5".
    std::string words = length ? std::string(text, length) : "error " + std::to_string(error);
    if (text) LocalFree(text);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) words.pop_back();
    return words;
}

bool isNoSpace(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || error == ERROR_FILE_TOO_LARGE; }

Steps failure(Outcome outcome, DWORD error = 0) { return {outcome, error ? systemWords(error) : ""}; }

Steps writeFailure(DWORD error) { return failure(isNoSpace(error) ? Outcome::noSpace : Outcome::failed, error); }

// Sharing everything lets these opens succeed while another program has the file open for writing
// or deletion, as long as that program shares reading.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The file a symbolic link or junction names, else the path as given.
std::wstring resolved(const std::wstring& path) {
    // Access 0 asks for no right to the content, and BACKUP_SEMANTICS lets a folder be opened too,
    // so a link to a folder is resolved and then refused as notRegular.
    const Handle file(CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.open()) return path;
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = GetFinalPathNameByHandleW(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    // On success the length leaves out the terminating zero; when the buffer is too small it is
    // the size needed, zero included. A path of 300 characters first returns 301, the buffer grows
    // to 302, and the second call returns 300.
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = GetFinalPathNameByHandleW(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    }
    return length == 0 || length >= buffer.size() ? path : std::wstring(buffer.data(), length);
}

bool holds(const std::wstring& path, std::string_view expected) {
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // A different size settles the answer without reading any content.
    if (!file.open() || !GetFileSizeEx(file.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) != expected.size()) {
        return false;
    }
    std::string chunk(kWriteChunk, '\0');
    std::size_t compared = 0;
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &count, nullptr)) return false;
        if (count == 0) return compared == expected.size();
        // The length test comes first, so a file that grew after its size was taken is reported as
        // different and compare stays within expected.
        if (compared + count > expected.size() || expected.compare(compared, count, chunk.data(), count) != 0) return false;
        compared += count;
    }
}

std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

std::wstring baseName(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The new file beside the one it replaces, removed unless it was moved over it.
class NewFile {
public:
    NewFile(const std::wstring& target, DWORD attributes) {
        // The process number keeps two running processes apart: for C:\a\b.xml and process 42 the
        // first name tried is C:\a\.b.xml.varnix-42-0.
        const std::wstring stem = folderOf(target) + L"\\." + baseName(target) + L".varnix-" + std::to_wstring(GetCurrentProcessId());
        for (unsigned attempt = 0; attempt < 100; ++attempt) {
            name = stem + L"-" + std::to_wstring(attempt);
            // CREATE_NEW fails on an existing name instead of overwriting it, and the loop then
            // tries the next number. FILE_SHARE_DELETE lets the console handler delete the file
            // while this handle is still open.
            handle.reset(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                     attributes, nullptr));
            error = handle.open() ? 0 : GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
        }
        createdHere = handle.open();
        // The strict comparison leaves room for the terminating zero.
        if (handle.open() && name.size() < std::size(pendingName)) {
            name.copy(pendingName, name.size());
            pendingName[name.size()] = L'\0';
            InterlockedExchange(&pending, 1);
        }
    }
    ~NewFile() {
        // Closed before the deletion, so the name is gone at once and does not wait for this
        // handle.
        handle.close();
        if (createdHere && !moved) DeleteFileW(name.c_str());
        InterlockedExchange(&pending, 0);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool created() const { return createdHere; }
    HANDLE get() const { return handle.get(); }
    DWORD openError() const { return error; }
    const std::wstring& path() const { return name; }
    bool close() { return handle.close(); }
    bool moveOver(const std::wstring& target) {
        // WRITE_THROUGH makes the call return only once the move has reached the disk. After a
        // failed move the destructor still deletes the new file.
        moved = MoveFileExW(name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (moved) InterlockedExchange(&pending, 0);
        return moved;
    }

private:
    std::wstring name;
    Handle handle;
    DWORD error = 0;
    bool createdHere = false;
    bool moved = false;
};

DWORD writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD count = 0;
        const auto size = static_cast<DWORD>(std::min(bytes.size(), kWriteChunk));
        if (!WriteFile(file, bytes.data(), size, &count, nullptr)) return GetLastError();
        // Advances by what was really written. 150000 bytes go out as 65536, 65536 and 18928.
        bytes.remove_prefix(count);
    }
    return 0;
}

// The access rules of the file for the new one (its owner where the process
// may give it); a file whose rules cannot be read keeps the folder's.
void takeSecurity(const std::wstring& from, const std::wstring& to) {
    // Two separate parts, so that a refused change of owner does not lose the access rules.
    constexpr SECURITY_INFORMATION kParts[] = {DACL_SECURITY_INFORMATION,
                                               OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION};
    for (const SECURITY_INFORMATION part : kParts) {
        DWORD needed = 0;
        // Called with no buffer only to learn the size; needed stays 0 when the information cannot
        // be read.
        GetFileSecurityW(from.c_str(), part, nullptr, 0, &needed);
        if (needed == 0) continue;
        std::vector<unsigned char> descriptor(needed);
        if (GetFileSecurityW(from.c_str(), part, descriptor.data(), needed, &needed)) {
            SetFileSecurityW(to.c_str(), part, descriptor.data());
        }
    }
}

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

}  // namespace

Steps replaceThroughNewFile(const std::string& path, std::string_view expected, std::string_view bytes) {
    const std::wstring target = resolved(wide(path));
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return failure(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Outcome::gone : Outcome::failed, error);
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return failure(Outcome::notRegular);
    if (attributes & FILE_ATTRIBUTE_READONLY) return failure(Outcome::readOnly);
    if (!holds(target, expected)) return failure(Outcome::changed);

    // Declared before the new file and so destroyed after it: the handler stays registered for as
    // long as there is a file to remove.
    const ConsoleScope console;
    NewFile file(target, (attributes & kKeptAttributes) ? attributes & kKeptAttributes : FILE_ATTRIBUTE_NORMAL);
    if (!file.created()) {
        const DWORD error = file.openError();
        if (isNoSpace(error)) return failure(Outcome::noSpace, error);
        return failure(error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ? Outcome::folderReadOnly : Outcome::failed, error);
    }
    // Done before the first byte is written, so the content arrives under the copied rules where
    // they could be set.
    takeSecurity(target, file.path());
    if (const DWORD error = writeAll(file.get(), bytes)) return writeFailure(error);
    // Flushed before the move, so that the target's name does not come to stand for data still
    // waiting in the cache.
    if (!FlushFileBuffers(file.get())) return writeFailure(GetLastError());
    if (!file.close()) return writeFailure(GetLastError());
    // Compared again because another program may have changed the target while the new file was
    // being written.
    if (!holds(target, expected)) return failure(Outcome::changed);
    if (!file.moveOver(target)) {
        return failure(Outcome::failed, GetLastError());
    }
    return {Outcome::replaced, {}};
}

}  // namespace Varnix::Output::Replacement
