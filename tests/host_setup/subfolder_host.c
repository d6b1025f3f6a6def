/* Loads varnix.dll from the subfolder sub\ of the program's folder, with
 * kestrin.dll beside it there, in one of the ways the host guide names, and loads
 * a collection through it. Prints what happened; exits 0 when the outcome is the
 * one the guide promises for the way (MODE plain: the load fails with error 126,
 * since Windows does not look for kestrin.dll beside varnix.dll; every other mode
 * loads).
 *
 *   subfolder_host MODE COLLECTION
 *     plain          LoadLibraryExA("<folder>\\sub\\varnix.dll", 0, 0)
 *     altered        LoadLibraryExA(full path, 0, LOAD_WITH_ALTERED_SEARCH_PATH)
 *     dll-load-dir   LoadLibraryExA(full path, 0,
 *                        LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)
 *     dll-directory  SetDllDirectoryA("<folder>\\sub"), then LoadLibraryA("varnix.dll")
 *     beside         as plain, with kestrin.dll beside the program instead: loads */
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef int(__cdecl* LoadPresetCollectionFn)(const char* path, void** out);

static int folderOfProgram(char* folder, DWORD size) {
    DWORD length = GetModuleFileNameA(NULL, folder, size);
    if (length == 0 || length >= size) return 0;
    char* slash = strrchr(folder, '\\');
    if (!slash) return 0;
    *slash = 0;
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: subfolder_host plain|altered|dll-load-dir|dll-directory|beside COLLECTION\n");
        return 2;
    }
    const char* mode = argv[1];
    char folder[MAX_PATH], sub[MAX_PATH], dll[MAX_PATH];
    if (!folderOfProgram(folder, sizeof folder)) return 2;
    snprintf(sub, sizeof sub, "%s\\sub", folder);
    snprintf(dll, sizeof dll, "%s\\varnix.dll", sub);

    HMODULE library = NULL;
    if (strcmp(mode, "plain") == 0 || strcmp(mode, "beside") == 0) {
        library = LoadLibraryExA(dll, NULL, 0);
    } else if (strcmp(mode, "altered") == 0) {
        library = LoadLibraryExA(dll, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    } else if (strcmp(mode, "dll-load-dir") == 0) {
        library = LoadLibraryExA(dll, NULL, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    } else if (strcmp(mode, "dll-directory") == 0) {
        if (!SetDllDirectoryA(sub)) return 2;
        library = LoadLibraryA("varnix.dll");
    } else {
        fprintf(stderr, "subfolder_host: unknown mode %s\n", mode);
        return 2;
    }
    const DWORD error = library ? 0 : GetLastError();
    printf("%s: LoadLibrary %s (error %lu)\n", mode, library ? "loaded varnix.dll" : "failed", (unsigned long)error);
    if (strcmp(mode, "plain") == 0) return !library && error == ERROR_MOD_NOT_FOUND ? 0 : 1;
    if (!library) return 1;

    LoadPresetCollectionFn load = (LoadPresetCollectionFn)(void (*)(void))GetProcAddress(library, "loadPresetCollection");
    const int result = load ? load(argv[2], NULL) : -1;  /* null out: loaded, built and released */
    printf("%s: loadPresetCollection gives %d\n", mode, result);
    return result == 0 ? 0 : 1;
}
