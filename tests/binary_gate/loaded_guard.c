/* Loads each DLL it is given and checks that the loader replaced the default
 * value of the image's security cookie, the stack protector's guard, with a
 * random one: a guard every attacker knows protects nothing.
 *
 *   loaded_guard DLL...   exit status 0 when every guard was replaced */
#include <windows.h>

#include <stdio.h>

static int check(const char* path) {
    HMODULE module = LoadLibraryA(path);
    if (!module) {
        printf("FAIL: %s does not load (error %lu)\n", path, (unsigned long)GetLastError());
        return 1;
    }
    const BYTE* base = (const BYTE*)module;
    const IMAGE_NT_HEADERS32* headers = (const IMAGE_NT_HEADERS32*)(base + ((const IMAGE_DOS_HEADER*)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY* entry = &headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG];
    int failed = 1;
    if (entry->VirtualAddress == 0) {
        printf("FAIL: %s has no load-configuration directory\n", path);
    } else {
        const IMAGE_LOAD_CONFIG_DIRECTORY32* config =
            (const IMAGE_LOAD_CONFIG_DIRECTORY32*)(base + entry->VirtualAddress);
        DWORD guard = *(const DWORD*)(ULONG_PTR)config->SecurityCookie;
        failed = guard == 0xBB40E64E || guard == 0;
        printf("%s: %s's stack guard %s\n", failed ? "FAIL" : "ok", path,
               failed ? "still holds its default value" : "was made random by the loader");
    }
    FreeLibrary(module);
    return failed;
}

int main(int argc, char** argv) {
    int failures = 0;
    for (int i = 1; i < argc; ++i) failures += check(argv[i]);
    return argc > 1 && failures == 0 ? 0 : 1;
}
