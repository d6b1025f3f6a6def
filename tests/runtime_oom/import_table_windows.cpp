/*
 * Redirects a module's msvcrt.dll calls by overwriting slots of its import address table. The walk
 * leads from the image headers to the import descriptors, then through two parallel arrays, one of
 * names and one of addresses. Other modules have tables of their own and are not affected.
 */
#include "import_table_windows.h"

#include <cstring>
#include <vector>

namespace ImportTable {
namespace {

bool writeEntry(void** entry, void* replacement) {
    DWORD oldProtection = 0;
    // The table may lie in a read-only page, so it is made writable for this one store.
    if (!VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &oldProtection)) return false;
    *entry = replacement;
    // The last argument must be a valid pointer even though its result is not needed, or the call
    // fails.
    VirtualProtect(entry, sizeof *entry, oldProtection, &oldProtection);
    return true;
}

}  // namespace

// Walks the import names of msvcrt.dll beside their address entries.
bool replaceRuntimeImports(HMODULE module, Replacement* replacements, std::size_t count, std::string& error) {
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::vector<bool> replaced(count, false);
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
        if (_stricmp(reinterpret_cast<const char*>(base + import->Name), "msvcrt.dll") != 0) continue;
        // The loader overwrites FirstThunk with addresses, so names are read from
        // OriginalFirstThunk; equal positions belong together.
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++entries) {
            // An import by ordinal carries no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            for (std::size_t i = 0; i < count; ++i) {
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), replacements[i].name) != 0) continue;
                // The old address is saved before the slot changes, so a replacement can forward
                // from its first call.
                void** entry = reinterpret_cast<void**>(&entries->u1.Function);
                *replacements[i].original = *entry;
                if (!writeEntry(entry, replacements[i].replacement)) {
                    error = "an import entry cannot be written";
                    return false;
                }
                replaced[i] = true;
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (replacements[i].required && !replaced[i]) {
            error = std::string("the module does not import ") + replacements[i].name + " from msvcrt.dll";
            return false;
        }
    }
    return true;
}

}  // namespace ImportTable
