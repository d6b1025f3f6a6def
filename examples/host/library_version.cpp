/*
 * Prints one line pairing the library's version with that of the headers; Windows reads the former
 * from the loaded module's file, other platforms take both from header macros.
 */
#include "library_version.h"

#include "varnix/version.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

namespace {

// "1.0.0.0" from the fixed part of the module's version resource; false without one.
bool moduleFileVersion(HMODULE module, char* path, DWORD pathSize, unsigned (&parts)[4]) {
    // A null module must stop here, since GetModuleFileNameA would then name the host's own
    // executable.
    if (!module || GetModuleFileNameA(module, path, pathSize) == 0) return false;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return false;
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(path, 0, size, info.data())) return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block comes back as a pointer into info, so the parts are copied out before info is
    // destroyed.
    if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
        return false;
    // Each 32-bit half packs two numbers: 0x00010002 gives 1 and 2.
    parts[0] = HIWORD(fixed->dwFileVersionMS);
    parts[1] = LOWORD(fixed->dwFileVersionMS);
    parts[2] = HIWORD(fixed->dwFileVersionLS);
    parts[3] = LOWORD(fixed->dwFileVersionLS);
    return true;
}

}  // namespace

void printLibraryVersion(std::FILE* out) {
    char path[MAX_PATH] = "";
    unsigned parts[4] = {};
    // GetModuleHandleA adds no reference, so nothing is freed afterwards.
    if (moduleFileVersion(GetModuleHandleA("varnix.dll"), path, sizeof path, parts)) {
        std::fprintf(out, "varnix.dll %u.%u.%u.%u (version resource of %s), headers %s\n", parts[0], parts[1],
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
