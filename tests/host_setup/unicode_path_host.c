/* Loads a collection whose file name is not in the ANSI code page (プリセット-utf8.xml,
 * プリセット-short.xml) in one of the two ways the host guide gives, and checks that the plain ANSI
 * conversion is what fails without them.
 *
 *   unicode_path_host utf8    built with the activeCodePage UTF-8 manifest: the
 *                             process code page is UTF-8, and the UTF-8 name loads
 *   unicode_path_host short   without the manifest: the ANSI name fails, the name
 *                             from GetShortPathNameW (ASCII) loads */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

/* The export, declared in C (varnix/varnix.h is C++); a null out-pointer loads,
 * builds and releases the collection. */
__declspec(dllimport) int __cdecl loadPresetCollection(const char* path, void** out);

/* Each variant has a file of its own: ctest runs the two at once in one folder. */
static wchar_t kName[64];

static void nameFile(const char* variant) {
    wcscpy(kName, L"\u30d7\u30ea\u30bb\u30c3\u30c8-");
    wcscat(kName, strcmp(variant, "utf8") == 0 ? L"utf8" : L"short");
    wcscat(kName, L".xml");
}
static const char kCollection[] = "<PresetCollection version=\"1\"><Preset name=\"n\" id=\"i\"/></PresetCollection>";

static int writeCollection(void) {
    HANDLE file = CreateFileW(kName, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, kCollection, (DWORD)strlen(kCollection), &written, NULL);
    CloseHandle(file);
    return ok && written == strlen(kCollection);
}

/* The name in the process code page, as a host passes a narrow path. */
static void narrowName(const wchar_t* wide, char* narrow, int size) {
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, size, NULL, NULL);
}

static int loads(const char* path) {
    return loadPresetCollection(path, NULL) == 0;
}

int main(int argc, char** argv) {
    if (argc != 2 || (strcmp(argv[1], "utf8") != 0 && strcmp(argv[1], "short") != 0)) {
        fprintf(stderr, "usage: unicode_path_host utf8|short\n");
        return 2;
    }
    nameFile(argv[1]);
    if (!writeCollection()) {
        fprintf(stderr, "unicode_path_host: cannot write the collection file\n");
        return 2;
    }
    char narrow[MAX_PATH];
    narrowName(kName, narrow, sizeof narrow);
    const int plain = loads(narrow);
    int failures = 0;
    if (strcmp(argv[1], "utf8") == 0) {
        printf("code page %u; the UTF-8 name %s\n", GetACP(), plain ? "loads" : "does not load");
        failures += GetACP() != CP_UTF8 || !plain;
    } else {
        wchar_t shortWide[MAX_PATH];
        char shortName[MAX_PATH] = "";
        if (GetShortPathNameW(kName, shortWide, MAX_PATH) != 0) narrowName(shortWide, shortName, sizeof shortName);
        const int viaShort = shortName[0] && loads(shortName);
        printf("code page %u; the ANSI name %s; the short name %s %s\n", GetACP(), plain ? "loads" : "does not load",
               shortName, viaShort ? "loads" : "does not load");
        failures += plain || !viaShort;
    }
    DeleteFileW(kName);
    return failures ? 1 : 0;
}
