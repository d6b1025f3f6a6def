/* A host whose process holds the shared MinGW runtime (libgcc_s_dw2-1.dll), as a
 * host built without -static does, loads varnix.dll and loads two collections: one
 * that loads, and one whose unreadable number makes the library throw and catch
 * inside itself (FAILED). Both must come back; before varnix.dll registered its
 * unwind tables with its own unwinder, the second ended the process.
 *
 *   shared_runtime_host GOOD_COLLECTION BAD_COLLECTION     (libgcc_s_dw2-1.dll beside it) */
#include <stdio.h>
#include <windows.h>

typedef int(__cdecl* LoadPresetCollectionFn)(const char* path, void** out);

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: shared_runtime_host GOOD_COLLECTION BAD_COLLECTION\n");
        return 2;
    }
    HMODULE runtime = LoadLibraryA("libgcc_s_dw2-1.dll");
    HMODULE library = LoadLibraryA("varnix.dll");
    printf("libgcc_s_dw2-1.dll %s, varnix.dll %s\n", runtime ? "loaded" : "missing", library ? "loaded" : "missing");
    if (!runtime || !library) return 2;
    LoadPresetCollectionFn load = (LoadPresetCollectionFn)(void (*)(void))GetProcAddress(library, "loadPresetCollection");
    if (!load) return 2;
    const int good = load(argv[1], NULL);
    const int bad = load(argv[2], NULL);
    printf("the collection gives %d (0 expected); the unreadable number gives %d (1 expected)\n", good, bad);
    return good == 0 && bad == 1 ? 0 : 1;
}
