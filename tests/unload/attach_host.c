/* Loads varnix.dll from beside itself and unloads it again, nothing else: the
 * calls the DLL makes while it attaches and detaches, as a +relay trace shows
 * them (check_attach_calls.sh). */
#include <stdio.h>
#include <windows.h>

int main(void) {
    HMODULE library = LoadLibraryA("varnix.dll");
    if (!library) {
        printf("LoadLibrary failed, error %lu\n", (unsigned long)GetLastError());
        return 1;
    }
    printf("loaded at %p\n", (void*)library);
    fflush(stdout);
    return FreeLibrary(library) ? 0 : 1;
}
