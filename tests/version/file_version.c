/* Reads the version resource of Windows binaries through the API a host or an
 * installer uses (GetFileVersionInfo) and checks it against the project's
 * version: the fixed file and product versions, and the strings, whose
 * ProductVersion names the commit as <version>+<commit> and whose Comments name
 * it whole. A ProductVersion ending in ".modified" (sources with changes not
 * committed) goes with the flag VS_FF_PRIVATEBUILD and a PrivateBuild string;
 * any other with neither.
 *
 *   file_version VERSION PRODUCT_VERSION COMMENTS FILE...
 *     e.g. file_version 1.0.0 1.0.0+0123456789ab "Built from commit 0123..." varnix.dll kestrin.dll
 *
 * Prints each file's fields; exits 1 when one does not match. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Turns the expected values on the command line into a pass or fail for each named file. main
   parses them once into a struct Expected, and checkFile reads one file's version resource into a
   heap buffer and compares it field by field. The strings and the fixed block it compares are
   pointers into that buffer, so they last only until it is freed. A mismatch goes through fail,
   which prints and counts but does not stop, so one run shows the mismatches of all files, and the
   count decides the exit status. */
static int failures = 0;

static void fail(const char* file, const char* what, const char* got) {
    printf("FAIL %s: %s (got \"%s\")\n", file, what, got ? got : "(none)");
    ++failures;
}

/* Looks only in the string table 040904B0, so a string stored under another language and code page
   key counts as missing. The result points into info and must not be used after info is freed. */
static const char* stringField(const void* info, const char* name) {
    char path[128];
    char* value = NULL;
    UINT length = 0;
    snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
    return VerQueryValueA(info, path, (void**)&value, &length) && length > 0 ? value : NULL;
}

/* The later of the two separators wins, since Windows paths may mix them: out\bin/varnix.dll gives
   varnix.dll. A path with neither comes back whole. */
static const char* baseName(const char* path) {
    const char* slash = strrchr(path, '\\');
    const char* forward = strrchr(path, '/');
    if (forward > slash) slash = forward;
    return slash ? slash + 1 : path;
}

/* sizeof counts the terminator, so the suffix is 10 - 1 = 9 characters. The length test has to
   come first: for a shorter string the subtraction would point before its start. */
static int modifiedSources(const char* productVersion) {
    static const char suffix[] = ".modified";
    const size_t length = strlen(productVersion);
    return length >= sizeof suffix - 1 && strcmp(productVersion + length - (sizeof suffix - 1), suffix) == 0;
}

struct Expected {
    unsigned major, minor, patch;
    const char* version;
    const char* productVersion;
    const char* comments;
};

static void checkFile(const char* file, const struct Expected* expected) {
    const unsigned major = expected->major, minor = expected->minor, patch = expected->patch;
    const char* version = expected->version;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    if (size == 0) {
        fail(file, "no version resource", NULL);
        return;
    }
    void* info = malloc(size);
    if (!info || !GetFileVersionInfoA(file, 0, size, info)) {
        /* Covers both a failed malloc and a failed read, as free accepts NULL. */
        fail(file, "GetFileVersionInfoA failed", NULL);
        free(info);
        return;
    }
    VS_FIXEDFILEINFO* fixed = NULL;
    UINT length = 0;
    if (!VerQueryValueA(info, "\\", (void**)&fixed, &length) || length < sizeof *fixed) {
        fail(file, "no fixed file information", NULL);
    } else {
        char got[64];
        snprintf(got, sizeof got, "%lu.%lu.%lu.%lu", (unsigned long)HIWORD(fixed->dwFileVersionMS),
                 (unsigned long)LOWORD(fixed->dwFileVersionMS), (unsigned long)HIWORD(fixed->dwFileVersionLS),
                 (unsigned long)LOWORD(fixed->dwFileVersionLS));
        printf("%s: file version %s\n", baseName(file), got);
        /* Each DWORD packs two 16-bit parts, so 1.2.3 must be stored as 0x00010002 and 0x00030000;
           the fourth part has to be 0. */
        if (fixed->dwFileVersionMS != ((DWORD)major << 16 | minor) || fixed->dwFileVersionLS != (DWORD)patch << 16)
            fail(file, "fixed file version differs from the project version", got);
        /* Compared with the file's own version, not the expected one, so a wrong number used for
           both is reported once. */
        if (fixed->dwProductVersionMS != fixed->dwFileVersionMS || fixed->dwProductVersionLS != fixed->dwFileVersionLS)
            fail(file, "fixed product version differs from the file version", got);
        /* A flag bit counts only where dwFileFlagsMask marks it as valid. The != 0 reduces the
           result to 0 or 1, which the comparison with modifiedSources needs. */
        const int privateBuild = (fixed->dwFileFlags & fixed->dwFileFlagsMask & VS_FF_PRIVATEBUILD) != 0;
        if (privateBuild != modifiedSources(expected->productVersion))
            fail(file, privateBuild ? "VS_FF_PRIVATEBUILD set for sources that are a commit"
                                    : "VS_FF_PRIVATEBUILD not set for sources with changes not committed",
                 expected->productVersion);
    }
    static const char* const names[] = {"FileVersion", "ProductVersion", "FileDescription", "ProductName",
                                        "OriginalFilename", "InternalName", "LegalCopyright", "CompanyName",
                                        "Comments"};
    /* A missing string fails here, so the checks below skip NULL and do not report it twice.
       PrivateBuild is not in the list because its absence is right for a committed build. */
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        const char* value = stringField(info, names[i]);
        printf("  %s: %s\n", names[i], value ? value : "(none)");
        if (!value) fail(file, names[i], NULL);
    }
    const char* fileVersion = stringField(info, "FileVersion");
    const char* productVersion = stringField(info, "ProductVersion");
    const char* productName = stringField(info, "ProductName");
    const char* originalName = stringField(info, "OriginalFilename");
    const char* copyright = stringField(info, "LegalCopyright");
    if (fileVersion && strcmp(fileVersion, version) != 0) fail(file, "FileVersion is not the project version", fileVersion);
    const char* comments = stringField(info, "Comments");
    const char* privateBuild = stringField(info, "PrivateBuild");
    if ((privateBuild != NULL) != modifiedSources(expected->productVersion))
        fail(file, "a PrivateBuild string goes with a modified tree's build only", privateBuild);
    if (productVersion && strcmp(productVersion, expected->productVersion) != 0)
        fail(file, "ProductVersion is not the project version with the commit", productVersion);
    if (comments && strcmp(comments, expected->comments) != 0) fail(file, "Comments do not name the commit", comments);
    if (productName && strcmp(productName, "Varnix") != 0) fail(file, "ProductName is not Varnix", productName);
    /* Case is ignored, as Windows file names do not depend on it. */
    if (originalName && _stricmp(originalName, baseName(file)) != 0)
        fail(file, "OriginalFilename is not the file's name", originalName);
    if (copyright && !strstr(copyright, "The Varnix authors"))
        fail(file, "LegalCopyright does not name the Varnix authors", copyright);
    free(info);
}

int main(int argc, char** argv) {
    struct Expected expected = {0, 0, 0, NULL, NULL, NULL};
    /* All three numbers must parse. Bad usage exits with 2, which keeps it apart from a mismatch,
       1. */
    if (argc < 5 || sscanf(argv[1], "%u.%u.%u", &expected.major, &expected.minor, &expected.patch) != 3) {
        fprintf(stderr, "usage: file_version MAJOR.MINOR.PATCH PRODUCT_VERSION COMMENTS FILE...\n");
        return 2;
    }
    expected.version = argv[1];
    expected.productVersion = argv[2];
    expected.comments = argv[3];
    for (int i = 4; i < argc; ++i) checkFile(argv[i], &expected);
    return failures ? 1 : 0;
}
