#include "library_version.h"

#include "varnix/varnix.h"
#include "varnix/version.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

namespace {

// The copy of varnix.dll this program calls, found by an address inside it (the
// operation table of an object it made), which stays exact when two copies from
// two folders are loaded; GetModuleHandle by name would give the first one.
HMODULE calledLibrary() {
    Varnix::IPreset* preset = nullptr;
    if (createPreset(&preset) != Varnix::OK || !preset) return nullptr;
    const auto operationTable = *reinterpret_cast<LPCWSTR*>(preset);
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       operationTable, &module);
    preset->release();
    return module;
}

// "1.0.0.0" from the fixed part of the module's version resource; false without one.
bool moduleFileVersion(HMODULE module, wchar_t* path, DWORD pathSize, unsigned (&parts)[4]) {
    if (!module || GetModuleFileNameW(module, path, pathSize) == 0) return false;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0) return false;
    std::vector<char> info(size);
    if (!GetFileVersionInfoW(path, 0, size, info.data())) return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
        return false;
    parts[0] = HIWORD(fixed->dwFileVersionMS);
    parts[1] = LOWORD(fixed->dwFileVersionMS);
    parts[2] = HIWORD(fixed->dwFileVersionLS);
    parts[3] = LOWORD(fixed->dwFileVersionLS);
    return true;
}

}  // namespace

void printLibraryVersion(std::FILE* out) {
    wchar_t path[MAX_PATH] = L"";
    unsigned parts[4] = {};
    if (moduleFileVersion(calledLibrary(), path, MAX_PATH, parts)) {
        std::fprintf(out, "varnix.dll %u.%u.%u.%u (version resource of %ls), headers %s\n", parts[0], parts[1],
                     parts[2], parts[3], path, VARNIX_VERSION_STRING);
    } else {
        std::fprintf(out, "varnix.dll: no version resource found, headers %s\n", VARNIX_VERSION_STRING);
    }
}

#else

void printLibraryVersion(std::FILE* out) {
    std::fprintf(out, "libvarnix.so.%d, headers %s\n", VARNIX_VERSION_MAJOR, VARNIX_VERSION_STRING);
}

#endif
