/* Preloaded into varnix-inspect by fix_writes.py (native only): counts the
 * steps of a file replacement (each write to the new file beside the fixed
 * one, then the rename over it) and, at the step FIX_WRITES_AT, sends the
 * process the signal FIX_WRITES_SIGNAL, or appends a line to the file
 * FIX_WRITES_EDIT as an editor saving it would. A signal at the rename comes
 * right after it. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int steps;

static int isNewFile(int descriptor) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) return 0;
    target[length] = '\0';
    return strstr(target, ".varnix-") != NULL;
}

static void step(void) {
    const char* at = getenv("FIX_WRITES_AT");
    if (!at || ++steps != atoi(at)) return;
    const char* edit = getenv("FIX_WRITES_EDIT");
    if (edit) {
        FILE* file = fopen(edit, "ab");
        if (file) {
            fputs("<!-- saved meanwhile -->\n", file);
            fclose(file);
        }
        return;
    }
    const char* signal = getenv("FIX_WRITES_SIGNAL");
    if (signal) raise(atoi(signal));
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (isNewFile(descriptor)) step();
    return real(descriptor, bytes, count);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const int result = real(from, to);
    if (strstr(from, ".varnix-")) step();
    return result;
}
